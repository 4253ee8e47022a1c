#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_set.h"

namespace game {

class GameGUI;
class Level;
class Shop;
class House;
class Factory;
class FactoryUpgradePanel;
class ShopUpgradePanel;

// The spine of the factory scene: starts it in its fixed order, loads the location and
// turns deliveries into city progress.
class MainController : public engine::Component {
  public:
    MainController() { hooks = kFixedUpdate; }

    GameGUI* gameGUI = nullptr;
    Level* currentLevel = nullptr;
    engine::Node* cityHouses = nullptr;
    engine::Node* cityEnvironment = nullptr;
    engine::ParticleEmitter* cityConfetti = nullptr;
    Shop* shop = nullptr;
    bool isConstruction = false;
    bool isFinsihed = false;
    std::vector<engine::Node*> tutorialSteps;
    std::vector<engine::Node*> finalTutorial;  // one panel per location
    FactoryUpgradePanel* factoryPanel = nullptr;
    ShopUpgradePanel* shopPanel = nullptr;
    float timeToBalloon = 0;
    float timeToCoin = 0;
    bool isBalloon = false;
    engine::Node* RVBalloonPopup = nullptr;  // the advertising balloon's offer
    double ballonRVReward = 0;               // its payout, fixed when the balloon was tapped
    std::vector<House*> coinHouses;
    float timeFromStart = 0;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate(float dt) override;

    // Instantiates and wires the saved location, chooses its phase and prepares it.
    void LoadLevel();
    // Shows the houses, empty plots and surroundings of the current city stage.
    void SetCity();
    // A stage is complete: confetti, then the city redrawn.
    void CityUpgrade();
    // Switches the location to its production phase.
    void FactoryReady();
    // The closing celebration; no new trucks leave afterwards.
    void FinalAnim();
    // An office truck has unloaded at `_house`: pays `_cost` and grows the house.
    void SuccessfulDelivery(House* _house, double _cost);
    // A production truck has unloaded `_amount` toward the location's goal.
    void ResourcesDelivery(House* _house, float _amount);
    // The factory's buy button: pays, records the purchase and opens the factory.
    void BuyFactory(Factory* _factory);
    // The tap button: builds up the short speed bonus.
    void TapTapSpeed();
    // Forwards of the HUD's advertisement buttons to the ad manager.
    void SpeedUpRV();
    void MoneyUpRV();
    void MoneyBtnRV();
    void WelcomeRV();
    void BalloonRV();
    // An upgrade panel has closed: an interstitial may be due.
    void PopupClosed();
    // Shows the panel that announces the production phase of a location.
    void ShowFinalTutorial(int location);

    // Asks the player for a rating at a moment of success, when the rating rules allow.
    void RateUsNow(const std::string& reason);
    // The tutorial's hooks.
    void NextTutorial();
    void RefreshTutorial();
    void CloseFinalTutorial();

    // The stage progress fraction for the current cityLevel, 0..1.
    float StageFraction() const;

    static void Describe(engine::FieldSet<MainController>& f);

  private:
    bool SpawnBalloon();
    void SpawnCoin();
    void SetHouseAnimators(bool enabled);
};

}  // namespace game
