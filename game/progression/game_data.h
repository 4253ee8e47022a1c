#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

class Factory;

// The tuning tables and the boosts that multiply the simulation; one long-lived instance.
class GameData : public engine::Component {
  public:
    static GameData* gameData;
    GameData() { hooks = kFixedUpdate; }

    std::vector<int> factoryNewTruckLevels;     // entry i: the level of the (i + 1)-th truck
    std::vector<int> cityDeliveriesLevels;      // cumulative deliveries per city stage
    std::vector<float> productionAmountLevels;  // production goal per location
    std::vector<Factory*> factories;            // the current location's factories

    int speedUp = 1;
    int moneyUp = 1;
    int speedUpAmount = 0;
    int moneyUpAmount = 0;
    float tapSpeedUp = 0;
    engine::Node* speedUpBtn = nullptr;
    engine::Node* moneyUpBtn = nullptr;
    engine::Node* moneyRVBtn = nullptr;
    engine::Node* speedUpBlock = nullptr;
    engine::Node* moneyUpBlock = nullptr;
    engine::Label* speedUpTimerText = nullptr;
    engine::Label* moneyUpTimerText = nullptr;
    engine::Label* speedUpOffer = nullptr;
    engine::Label* moneyUpMultiplierText = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate(float dt) override;

    // Binds the HUD's boost widgets and resets the boosts.
    void SetScene();
    // Drops the links into a factory scene that is going away; the factory list keeps its
    // length, which sizes the level lists of the next location.
    void ForgetScene();
    // Starts the speed boost: every rate doubled for 3, 5, 7 … minutes.
    void SpeedUp();
    // Starts the income boost: deliveries pay 2, 3, 4 … times for 3 minutes.
    void MoneyUp();
    // The truck count of a factory slot by its level.
    int GetTruckAmount(int factory) const;
    // The production goal of a location.
    float ProductionGoal(int location) const;
    // The factor of every production rate: speedUp × (1 + tapSpeedUp).
    float RateFactor() const { return static_cast<float>(speedUp) * (1.0f + tapSpeedUp); }

    // "mm:ss" of a remaining time; seconds rounded, so 119.6 s shows 01:60.
    static std::string TimerText(float seconds);
    static void Describe(engine::FieldSet<GameData>& f);

  private:
    // Counts a running boost down; at 0 its multiplier returns to 1 and its button comes back.
    static void TickBoost(float dt, float& timer, bool& running, int& multiplier,
                          engine::Label* text, engine::Node* button, engine::Node* block);

    float speedUpTimer = 0;
    float moneyUpTimer = 0;
    bool isSpeedUp = false;
    bool isMoneyUp = false;
};

}  // namespace game
