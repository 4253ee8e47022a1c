#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/math.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/actions/player_actions.h"
#include "game/scene_links.h"

namespace game {

class InputController;
class Location;
class Shop;
class Factory;
class FactoryUpgradePanel;
class ShopUpgradePanel;

// The longest time away that the welcome-back reward pays for.
inline constexpr int kWelcomeCapSeconds = 300000;
// A return to the screen sooner than this (a glance at another app) shows no welcome-back.
inline constexpr int kWelcomeMinResumeSeconds = 60;

// The welcome-back reward, exact in 64 bits: the time away (clamped to 0..the cap) × the office
// departments less one × the location's income factor; never negative, saturated at the top.
int64_t WelcomeReward(int seconds, int64_t departments, int64_t incomeMultiplier);

// The reward's factors in words, e.g. "10 min away × 5 office levels × location bonus 1": the
// time away, "(cap)" when the cap was reached, the departments less one and the income factor,
// in the language of `texts`.
std::string WelcomeBreakdown(int seconds, bool capped, int64_t departments,
                             int64_t incomeMultiplier, const engine::Texts& texts);

// The heads-up display of the factory scene: money, stock, city or production progress,
// the upgrade panels, the welcome-back popup and the end-of-location popups.
class GameGUI : public engine::Component {
  public:
    GameGUI() { hooks = kUpdate; }

    InputController* inputController = nullptr;
    Location* mainController = nullptr;
    Shop* shop = nullptr;
    engine::FillImage* packagesProgressBar = nullptr;
    engine::Label* packagesAmount = nullptr;
    engine::Label* totalMoneyText = nullptr;
    engine::Label* deliveryMoneyText = nullptr;
    engine::Label* moneyRVamountText = nullptr;
    engine::FillImage* cityProgressBar = nullptr;
    engine::Label* deliveriesAmount = nullptr;
    engine::FillImage* productionProgressBar = nullptr;
    engine::Label* productionAmountText = nullptr;
    engine::Node* constructionProgress = nullptr;
    engine::Node* productionProgress = nullptr;
    engine::Image* productionProgressIcon = nullptr;
    engine::Prefab progressStepPrefab;
    engine::Node* progressSteps = nullptr;
    FactoryUpgradePanel* factoryPanel = nullptr;
    ShopUpgradePanel* shopPanel = nullptr;
    engine::Node* welcomePanel = nullptr;
    engine::Label* welcomeAmount = nullptr;
    engine::Label* welcomeBreakdown = nullptr;  // the reward's factors under the amount
    engine::Button* welcome5xBtn = nullptr;
    engine::Node* welcomeInactiveImage = nullptr;
    engine::Node* levelCompletePanel = nullptr;
    engine::Node* prestigePanel = nullptr;
    // The location-complete popup's summary: time taken, deliveries made, money earned.
    engine::Label* summaryTime = nullptr;
    engine::Label* summaryDeliveries = nullptr;
    engine::Label* summaryEarnings = nullptr;
    engine::Node* notice = nullptr;  // the short answer when no video is ready
    engine::Label* noticeText = nullptr;

    engine::Color green{0.3137255f, 0.6392157f, 0.9019608f, 1};
    engine::Color yellow{1, 0.7534226f, 0, 1};
    engine::Color red{1, 0, 0.2070313f, 1};
    bool isShopOpen = false;
    bool isFactoryOpen = false;
    double returnReward = 0;
    bool returnPaid = true;     // the open popup's reward has been collected (or none is open)
    int32_t returnSeconds = 0;  // the time away the waiting reward pays for
    bool returnCapped = false;
    int32_t targetAmount = 0;

    // Rebuilds the stage markers along the city bar.
    void PrepareProgress();
    // The stock bar (coloured by how full it is) and the stock count.
    void SetPackages();
    // The city's delivery progress, or the production progress after construction.
    void SetCityProgress();
    // The balance, the money per delivery and the money advertisement's amount.
    void SetMoney();
    // Opening and closing the two upgrade panels; touch input pauses while one is open.
    void ShowFactory(Factory* factory);
    void CloseFactoryInfo();
    void ShowShopParams();
    void CloseShowInfo();
    // The welcome-back popup for `seconds` away, clamped to 0..300000.
    void Welcome(int seconds);
    void CloseWelcomePanel();
    // Writes the open welcome-back popup again, e.g. in another language.
    void RewriteWelcome();
    // An advertisement has loaded: unlocks the popup's x5 button while the popup is open.
    void ActivateWelcomeRV();
    // Pays the welcome-back reward `multiplier` times, once per popup, then shows the money and
    // closes the popup.
    actions::Refusal Collect(int32_t multiplier);
    // Pays the welcome-back reward once.
    void CollectReward();
    // The welcome advertisement's reward: five times the welcome-back reward, its sound heard
    // once the advertisement has let the sound go.
    void CollectRewardRV();
    // The location-complete popup's button.
    void GoToNextLevel();
    // Writes the completed location's summary as the popup opens.
    void ShowLocationSummary();
    // The prestige popup's button: the scene's own PlayerData copy may not be the live one.
    void StartPrestige();

    // Shows the ad manager's notice while it lasts.
    void Update(float dt) override;
    // Leaving the screen stores the exit time; coming back pays the time away, as a relaunch,
    // when WelcomeOnResume allows it.
    void OnApplicationPause(bool paused) override;
    // A return after `seconds` away shows the popup: long enough away and a reward to pay.
    bool WelcomeOnResume(int seconds) const;

    static void Describe(engine::FieldSet<GameGUI>& f);

  private:
    void SetInput(bool enabled);
    void SetWelcomeBreakdown();
};

}  // namespace game
