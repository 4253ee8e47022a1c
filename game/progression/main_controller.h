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
    std::vector<House*> coinHouses;
    float timeFromStart = 0;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate(float dt) override;

    void LoadLevel();
    void SetCity();
    void CityUpgrade();
    void FactoryReady();
    void FinalAnim();
    void SuccessfulDelivery(House* _house, double _cost);
    void ResourcesDelivery(House* _house, float _amount);
    void BuyFactory(Factory* _factory);
    // The tap button: builds up the short speed bonus.
    void TapTapSpeed();
    // Shows the panel that announces the production phase of a location.
    void ShowFinalTutorial(int location);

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
    void RequestRating(const std::string& reason);
    void SetHouseAnimators(bool enabled);
};

}  // namespace game
