#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/ui.h"
#include "game/actions/player_actions.h"
#include "game/production/flow_meter.h"

namespace game {

class GameGUI;
class Level;
class Shop;
class House;
class Factory;
class FactoryUpgradePanel;
class ShopUpgradePanel;
class RateUs;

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
    std::vector<engine::Node*> finalTutorial;     // one panel per location
    engine::Label* tutorialDeliveries = nullptr;  // the deliveries step's count, "5 / 12"
    FactoryUpgradePanel* factoryPanel = nullptr;
    ShopUpgradePanel* shopPanel = nullptr;
    float timeToBalloon = 0;
    float timeToCoin = 0;
    bool isBalloon = false;  // a balloon flies, or the advertising balloon's offer is open
    engine::Prefab balloonPrefab;
    engine::Prefab RVballoonPrefab;
    engine::Prefab coinPrefab;
    std::vector<int32_t> coinHouses;         // the house slots that hold a coin
    engine::Node* RVBalloonPopup = nullptr;  // the advertising balloon's offer
    double ballonRVReward = 0;               // what its video pays, fixed at the tap
    engine::Label* ballonRVRewardText = nullptr;
    game::RateUs* rateUsPopup = nullptr;
    float timeFromStart = 0;
    FlowMeter flows;  // what the location's chain moved in the last minute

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

    // A caught balloon: an ordinary one pays at once, an advertising one opens its offer.
    // Returns what it paid or offers.
    double BalloonCatched(bool isRV);
    // A caught coin over house slot `_houseIndex`: pays, frees that house, returns the pay.
    double CoinCatched(int32_t _houseIndex);
    // A balloon flew away: the next one comes 5 to 14 seconds later.
    void BalloonDied();
    // The offer's close button: nothing paid, the next balloon comes later.
    void CloseRVBallonPopup();
    // The offer's video has paid out: closes the offer, pays it, the next balloon comes later.
    // Refused when no offer is open.
    actions::Refusal BalloonRewarded();

    // Asks the player for a rating a second later, when the rating rules allow.
    void RateUsNow(const std::string& _reason);
    // The delayed prompt: after a second, only when no advertisement was seen for a minute.
    void RateUsDelay(const std::string& _reason);

    // Completes the current tutorial step.
    void NextTutorial();
    // Shows the highlight of the current step, and no other.
    void RefreshTutorial();
    // Once, as the tutorial ends: holding a building makes it work faster.
    void ShowHoldHint();
    // The deliveries step's count, up to the number it asks for.
    void SetTutorialDeliveries();
    // A highlight's close button: hides step `_step`'s highlight, then completes the step.
    void CloseTutorial(int32_t _step);
    // Hides the production-phase panels; the construction phase is over.
    void CloseFinalTutorial();

    // The reward formula with this location's income and the prestige factor.
    double Reward(int32_t count, int32_t base) const;

    // The stage progress fraction for the current cityLevel, 0..1.
    float StageFraction() const;

    static void Describe(engine::FieldSet<MainController>& f);

  private:
    void SpawnBalloon();
    void SpawnCoin();
    // The next balloon's countdown, 5 to 14 whole seconds.
    void NextBalloonLater();
    // Shows the rating popup when every rule allows.
    void RateUs(const std::string& _reason);
    void SetHouseAnimators(bool enabled);
};

}  // namespace game
