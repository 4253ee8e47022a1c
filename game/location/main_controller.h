#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects.h"
#include "engine/event.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/ui.h"
#include "game/actions/player_actions.h"
#include "game/ads/ad_host.h"
#include "game/production/location.h"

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
class MainController : public Location, public AdHost {
  public:
    MainController() { hooks = kFixedUpdate; }

    GameGUI* gameGUI = nullptr;
    engine::Node* cityHouses = nullptr;
    engine::Node* cityEnvironment = nullptr;
    engine::ParticleEmitter* cityConfetti = nullptr;
    std::vector<engine::Node*> tutorialSteps;
    engine::Label* tutorialDeliveries = nullptr;  // the deliveries step's count, "5 / 12"
    FactoryUpgradePanel* factoryPanel = nullptr;
    ShopUpgradePanel* shopPanel = nullptr;
    float timeToBalloon = 0;
    float timeToCoin = 0;
    bool isBalloon = false;  // a balloon flies, or the advertising balloon's offer is open
    engine::Prefab balloonPrefab;
    engine::Prefab RVballoonPrefab;
    engine::Prefab coinPrefab;
    engine::Label* ballonRVRewardText = nullptr;
    game::RateUs* rateUsPopup = nullptr;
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
    // The tap button: builds up the short speed bonus.
    void TapTapSpeed();
    // Forwards of the HUD's advertisement buttons to the ad manager.
    void SpeedUpRV();
    void MoneyUpRV();
    void MoneyBtnRV();
    void WelcomeRV();
    void BalloonRV();
    // Shows the panel that announces the production phase of a location.
    void ShowFinalTutorial(int location);

    // The offer's close button: nothing paid, the next balloon comes later.
    void CloseRVBallonPopup();
    // The offer's video has paid out: closes the offer, pays it, the next balloon comes later.
    // Refused when no offer is open.
    actions::Refusal BalloonRewarded();

    // The delayed prompt: after a second, only when no advertisement was seen for a minute.
    void RateUsDelay(const std::string& _reason);

    // Shows the highlight of the current step, and no other.
    void RefreshTutorial();
    // Once, as the tutorial ends: holding a building makes it work faster.
    void ShowHoldHint();
    // The deliveries step's count, up to the number it asks for.
    void SetTutorialDeliveries();
    // Hides the production-phase panels; the construction phase is over.
    void CloseFinalTutorial();

    // The stage progress fraction for the current cityLevel, 0..1.
    float StageFraction() const;

    // The moments the location's objects tell it (see Location).
    void NextTutorial() override;
    void SuccessfulDelivery(House* _house, double _cost) override;
    void ResourcesDelivery(House* _house, float _amount) override;
    void BuyFactory(Factory* _factory) override;
    double BalloonCatched(bool isRV) override;
    double CoinCatched(int32_t _houseIndex) override;
    void BalloonDied() override;
    void CloseTutorial(int32_t _step) override;
    void FactoryRaised(Factory& factory) override;
    void DepartmentRaised(Department department) override;
    void OfficeManagerRaised() override;
    void PopupClosed() override;
    void RateUsNow(const std::string& _reason) override;

    // What the ad manager asks of the scene (see AdHost).
    bool UpgradePanelOpen() const override;
    void RewardedLoaded() override;
    float ShownProgress() const override;
    bool GrantReward(int adsType, double moneyRVAmount) override;
    double WelcomeReward() const override;

    static void Describe(engine::FieldSet<MainController>& f);

  private:
    // Sets up the city, the office, the HUD, the tutorial and the factories for the saved state.
    void PrepareLevel();
    // A paid delivery counts toward the city's next stage, and once the city is built its goal
    // may be met.
    void CountDelivery();
    // The goal is met: the popup of the next location, or of prestige after the last.
    void CompleteLocation(bool _isPrestige);
    // The factories for sale and the HUD show the money.
    void ShowMoney();
    void SpawnBalloon();
    void SpawnCoin();
    // The next balloon's countdown, 5 to 14 whole seconds.
    void NextBalloonLater();
    // Shows the rating popup when every rule allows.
    void RateUs(const std::string& _reason);
    void SetHouseAnimators(bool enabled);

    engine::Subscription deliveryPaid_, moneyChanged_, packagesChanged_;
};

}  // namespace game
