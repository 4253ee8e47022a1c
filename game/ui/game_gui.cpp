/*
 * Writes the factory scene's money, stock and progress displays from PlayerData and GameData,
 * opens and closes the two upgrade panels, and runs the welcome-back popup. Time away flows from
 * OnApplicationPause through Welcome into returnReward, returnSeconds and returnCapped; Collect
 * passes the reward on to be paid and RewriteWelcome shows it again. isShopOpen and isFactoryOpen
 * tell SetMoney which panel to redraw, so the open and close methods must keep them in step.
 * Opening a panel stops touch input and shows the banner, and closing undoes both.
 */
#include "game/ui/game_gui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "game/actions/player_actions.h"
#include "game/ads/sdk_manager.h"
#include "game/production/factory.h"
#include "game/production/level.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/game_helper.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/progression/save_notice.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/input_controller.h"
#include "game/ui/shop_upgrade_panel.h"
#include "platform/number_format.h"

namespace game {

namespace {
std::string Price(double amount) {
    return GameHelper::gameHelper->PriceFormat(amount);
}
}  // namespace

void GameGUI::PrepareProgress() {
    if (!progressSteps) return;
    // The old markers go first, so a second call rebuilds the row instead of doubling it.
    for (auto& child : progressSteps->children()) engine().Destroy(*child);
    const auto& ladder = GameData::gameData->cityDeliveriesLevels;
    // The last step stands for the full bar. The ladder must hold at least one value, since back()
    // on an empty one is undefined.
    targetAmount = ladder.back();
    for (int v : ladder) {
        engine::Node* marker = engine().Instantiate(progressStepPrefab.path, progressSteps);
        // Places the step by its share of the last one, over 790 units starting at 110. With a
        // last step of 200, a step of 50 lies at 0.25 * 790 + 110 = 307.5 and the last at 900.
        float x = static_cast<float>(v) / static_cast<float>(targetAmount) * 790.0f + 110.0f;
        if (auto* widget = marker->GetComponent<engine::Widget>())
            widget->anchoredPosition = {x, 0, 0};
    }
}

void GameGUI::SetPackages() {
    const PlayerData& player = *PlayerData::playerData;
    // Stock above the capacity is clamped to a full bar, while the count written below still tells
    // the real amount.
    float fill = std::clamp(player.packagesInStock / player.StockCapacity(), 0.0f, 1.0f);
    if (packagesProgressBar) {
        // Each limit belongs to the calmer colour: exactly 0.8 is still green and 0.95 still
        // yellow. 85 packages of 100 give 0.85, so yellow; an overfull stock is red.
        packagesProgressBar->color = fill <= 0.8f ? green : fill <= 0.95f ? yellow : red;
        packagesProgressBar->fillAmount = fill;
    }
    if (packagesAmount) packagesAmount->text = platform::FormatN(player.packagesInStock, 1);
}

void GameGUI::SetCityProgress() {
    const PlayerData& player = *PlayerData::playerData;
    const GameData& data = *GameData::gameData;
    // Only the pair of widgets for the present phase is written; the return below leaves the
    // production bar alone during construction.
    if (mainController->isConstruction) {
        if (static_cast<size_t>(player.cityLevel) < data.cityDeliveriesLevels.size()) {
            // Progress is measured against the last step, not the next one: 30 deliveries with a
            // last step of 120 fill 0.25 and read "30 / 120". Once cityLevel has passed the whole
            // ladder the bar is simply full.
            targetAmount = data.cityDeliveriesLevels.back();
            cityProgressBar->fillAmount = std::clamp(
                static_cast<float>(player.deliveriesAmount) / static_cast<float>(targetAmount),
                0.0f, 1.0f);
            deliveriesAmount->text =
                std::to_string(player.deliveriesAmount) + " / " + std::to_string(targetAmount);
        } else {
            cityProgressBar->fillAmount = 1;
            deliveriesAmount->text = engine().texts.Get("MAXIMUM");
        }
        return;
    }
    float target = data.ProductionGoal(player.currentLevel);
    // Taking the reached goal first also keeps a goal of 0 from becoming the divisor below.
    if (player.productionAmount >= target) {
        productionProgressBar->fillAmount = 1;
        productionAmountText->text = engine().texts.Get("max");
    } else {
        productionProgressBar->fillAmount =
            std::clamp(player.productionAmount / target, 0.0f, 1.0f);
        // Rounded down, so 99.7 of 100 reads 99 and not the goal itself.
        productionAmountText->text = platform::FormatGeneral(std::floor(player.productionAmount)) +
                                     " / " + platform::FormatGeneral(target);
    }
}

void GameGUI::SetMoney() {
    const PlayerData& player = *PlayerData::playerData;
    double moneyUp = GameData::gameData->moneyUp;
    totalMoneyText->text = Price(player.moneyAmount);
    // Without a shop only the balance is written, and an open panel is not redrawn either.
    if (!shop) return;
    // A price of 2, a truck capacity of 10 and a moneyUp of 1.5 make 30 per delivery.
    double perDelivery = shop->price * static_cast<double>(shop->truckCapacity) * moneyUp;
    deliveryMoneyText->text = Price(perDelivery) + "/<sprite index=0>";
    moneyRVamountText->text = Price(FreeMoneyAmount(
        *shop, mainController->currentLevel->incomeMultiplier, GameData::gameData->moneyUp));
    if (isShopOpen) shopPanel->SetPanel();
    // The upgrade price and its button depend on the balance, so an open factory panel follows
    // each change shown here.
    if (isFactoryOpen) factoryPanel->Reresh();
}

void GameGUI::SetInput(bool enabled) {
    if (!inputController) return;
    // A building held when the panel opens would otherwise keep working for good.
    if (!enabled) inputController->CancelPress();
    inputController->enabled = enabled;
}

void GameGUI::ShowFactory(Factory* factory) {
    SetInput(false);
    // Filled before the node is made active, so the previous factory's values are not shown, and
    // before SetCurrentLevel, which reads the stored factory.
    factoryPanel->SetFactory(factory);
    factoryPanel->node().SetActive(true);
    factoryPanel->SetCurrentLevel();
    isFactoryOpen = true;
    SDKManager::sdkManager->ShowBanner();
}

void GameGUI::CloseFactoryInfo() {
    factoryPanel->CheckRateUs();
    factoryPanel->node().SetActive(false);
    SetInput(true);
    // Lowered before PopupClosed, so a SetMoney made from there would not redraw the closed panel.
    isFactoryOpen = false;
    mainController->PopupClosed();
    SDKManager::sdkManager->HideBanner();
}

void GameGUI::ShowShopParams() {
    SetInput(false);
    shopPanel->SetPanel();
    shopPanel->node().SetActive(true);
    isShopOpen = true;
    SDKManager::sdkManager->ShowBanner();
}

void GameGUI::CloseShowInfo() {
    shopPanel->node().SetActive(false);
    SetInput(true);
    isShopOpen = false;
    mainController->PopupClosed();
    SDKManager::sdkManager->HideBanner();
}

namespace {
// The largest reward one absence can pay, and so the most a sum of them is worth.
const double kMaxWelcomeReward = static_cast<double>(std::numeric_limits<int64_t>::max());
}  // namespace

// An hour away with 6 departments and an income factor of 2 pays 3600 * 5 * 2 = 36000. A single
// department, or a factor of 0 or less, pays nothing.
int64_t WelcomeReward(int seconds, int64_t departments, int64_t incomeMultiplier) {
    int64_t t = std::clamp(seconds, 0, kWelcomeCapSeconds);
    int64_t d = std::max<int64_t>(departments - 1, 0);
    // The first overflow skips the second multiplication, so a wrapped product is not used as a
    // factor.
    int64_t reward = 0;
    // Levels from a damaged save could overflow even 64 bits: the reward saturates instead.
    if (__builtin_mul_overflow(t, d, &reward) ||
        __builtin_mul_overflow(reward, std::max<int64_t>(incomeMultiplier, 0), &reward))
        return std::numeric_limits<int64_t>::max();
    return reward;
}

namespace {

// "45 s", "10 min", "2 h 5 min": the parts that are not zero.
std::string Duration(int seconds, const engine::Texts& texts) {
    // Hours are not split into days: 7500 seconds give 2, 5 and 0, written "2 h 5 min", and the
    // full cap of 300000 gives "83 h 20 min".
    const int parts[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    const char* units[] = {"{0} h", "{0} min", "{0} s"};
    std::string text;
    for (int i = 0; i < 3; ++i)
        if (parts[i] > 0) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "" + text.
            if (!text.empty()) text += ' ';
            text += texts.Format(units[i], {std::to_string(parts[i])});
        }
    // Zero seconds leaves out all three parts, so "0 s" stands in for an empty text.
    return text.empty() ? texts.Format("{0} s", {"0"}) : text;
}

}  // namespace

std::string WelcomeBreakdown(int seconds, bool capped, int64_t departments,
                             int64_t incomeMultiplier, const engine::Texts& texts) {
    // Only a negative time is cut here. The cap is not applied, because returnSeconds may be the
    // sum of several absences and so exceed the cap of one; `capped` alone decides the note.
    std::string time = Duration(std::max(seconds, 0), texts);
    if (capped) time += " " + texts.Get("(cap)");
    // The same lower limits as in WelcomeReward, so the words name the factors it multiplied.
    return texts.Format("{0} away \u00d7 {1} office levels \u00d7 location bonus {2}",
                        {time, std::to_string(std::max<int64_t>(departments - 1, 0)),
                         std::to_string(std::max<int64_t>(incomeMultiplier, 0))});
}

bool GameGUI::WelcomeOnResume(int seconds) const {
    int64_t income = mainController->currentLevel->incomeMultiplier;
    // The reward is tested as well as the time: with one department it is 0, and no popup opens
    // however long the absence was.
    return seconds >= kWelcomeMinResumeSeconds &&
           WelcomeReward(seconds, PlayerData::playerData->OfficeCounterSum(), income) > 0;
}

void GameGUI::Welcome(int seconds) {
    const PlayerData& player = *PlayerData::playerData;
    int64_t income = mainController->currentLevel->incomeMultiplier;
    // Replaces any reward still waiting. OnApplicationPause therefore copies the old values before
    // calling this and adds them afterwards.
    returnReward = static_cast<double>(WelcomeReward(seconds, player.OfficeCounterSum(), income));
    // Cleared together with the new amount, since Collect hands both to CollectWelcome.
    returnPaid = false;
    returnSeconds = std::clamp(seconds, 0, kWelcomeCapSeconds);
    // Judged from the unclamped time; an absence of exactly the cap counts as capped too.
    returnCapped = seconds >= kWelcomeCapSeconds;
    welcomeAmount->text = "<sprite index=0> " + Price(returnReward);
    SetWelcomeBreakdown();
    Show(welcomePanel, true);
    // Without a ready video the x5 button may start locked under the inactive image;
    // ActivateWelcomeRV can unlock it later while the popup is open.
    bool ready = !VideoGate(SDKManager::sdkManager->IsRewardedReady());
    Show(welcomeInactiveImage, !ready);
    if (welcome5xBtn) welcome5xBtn->interactable = ready;
}

// Only hides the popup. The return fields keep their values, but OnApplicationPause carries them
// over only while the popup is active.
void GameGUI::CloseWelcomePanel() {
    Show(welcomePanel, false);
}

void GameGUI::ActivateWelcomeRV() {
    // A closed popup needs no unlocking, because Welcome sets the button afresh each time it
    // opens.
    if (!welcomePanel || !welcomePanel->ActiveInHierarchy()) return;
    Show(welcomeInactiveImage, false);
    if (welcome5xBtn) welcome5xBtn->interactable = true;
}

actions::Refusal GameGUI::Collect(int32_t multiplier) {
    actions::Refusal refusal = actions::CollectWelcome(multiplier, returnPaid, returnReward);
    // A refusal leaves the popup open and the shown balance untouched, and the caller gets the
    // reason.
    if (refusal != actions::Refusal::kNone) return refusal;
    SetMoney();
    CloseWelcomePanel();
    return refusal;
}

void GameGUI::CollectReward() {
    Collect(1);
}

void GameGUI::CollectRewardRV() {
    Collect(5);
}

void GameGUI::Update(float dt) {
    const SDKManager* ads = SDKManager::sdkManager;
    PlayerData& player = *PlayerData::playerData;
    std::string text = ads ? ads->noticeText : "";
    // Called even while an advertisement notice is showing, because it takes each frame's dt; its
    // text appears only when the advertisement has none.
    std::string save = TickSaveNotice(player, dt);
    if (text.empty()) text = save;
    Show(notice, !text.empty());
    // The notices are written in English and told in the player's language.
    if (noticeText && !text.empty()) noticeText->text = engine().texts.Get(text);
}

void GameGUI::OnApplicationPause(bool paused) {
    PlayerData& player = *PlayerData::playerData;
    platform::DateTime now = ClockOf(*this).Now();
    if (paused) {
        player.exitTime = now;
        // Stored at once, since the system may end the app in the background without another call.
        player.SaveField(&PlayerData::exitTime);
        return;
    }
    // With no exit time stored there is no absence to measure.
    if (!player.exitTime) return;
    // A clock set back while away gives a negative difference, which becomes 0 here.
    double away = std::clamp(now.SecondsSince(*player.exitTime), 0.0,
                             static_cast<double>(kWelcomeCapSeconds));
    // Moved on to now, so a second resume without a pause between does not count the same absence
    // again.
    player.exitTime = now;
    // A reward still waiting in the popup is kept and the new time away added to it.
    bool waiting = welcomePanel && welcomePanel->activeSelf();
    // While the popup waits even a glance away is added; only a fresh popup has to pass
    // WelcomeOnResume.
    if (!waiting && !WelcomeOnResume(static_cast<int>(away))) return;
    // Taken before Welcome overwrites the fields. If 36000 for 3600 seconds is waiting and 1800
    // more seconds earn 18000, the popup ends at 54000 for 5400 seconds, or "1 h 30 min".
    double reward = waiting ? returnReward : 0;
    int32_t seconds = waiting ? returnSeconds : 0;
    bool capped = waiting && returnCapped;
    Welcome(static_cast<int>(away));
    // Absences left uncollected add up without end: both sums stop at their largest value.
    returnReward = std::min(returnReward + reward, kMaxWelcomeReward);
    // Added in 64 bits, because two large 32-bit times could overflow before min cuts the sum.
    returnSeconds = static_cast<int32_t>(
        std::min<int64_t>(int64_t{returnSeconds} + seconds, std::numeric_limits<int32_t>::max()));
    returnCapped = returnCapped || capped;
    // Welcome has written the latest absence alone, so the amount and its factors are written
    // again with the sums.
    welcomeAmount->text = "<sprite index=0> " + Price(returnReward);
    SetWelcomeBreakdown();
}

void GameGUI::SetWelcomeBreakdown() {
    if (!welcomeBreakdown) return;
    welcomeBreakdown->text =
        WelcomeBreakdown(returnSeconds, returnCapped, PlayerData::playerData->OfficeCounterSum(),
                         mainController->currentLevel->incomeMultiplier, engine().texts);
}

void GameGUI::RewriteWelcome() {
    // Rewrites from the kept fields. Calling Welcome instead would work out a new reward and drop
    // the sum of earlier absences.
    if (!welcomePanel || !welcomePanel->activeSelf()) return;
    welcomeAmount->text = "<sprite index=0> " + Price(returnReward);
    SetWelcomeBreakdown();
}

void GameGUI::ShowLocationSummary() {
    const PlayerData& player = *PlayerData::playerData;
    const engine::Texts& texts = engine().texts;
    // The cast drops fractions of a second: 125.9 reads "2 min 5 s".
    if (summaryTime) summaryTime->text = Duration(static_cast<int>(player.locationSeconds), texts);
    if (summaryDeliveries) summaryDeliveries->text = platform::FormatN(player.deliveriesAmount, 0);
    if (summaryEarnings)
        summaryEarnings->text = "<sprite index=0> " + Price(player.locationEarnings);
}

void GameGUI::GoToNextLevel() {
    actions::TakeNextLocation();
}
void GameGUI::StartPrestige() {
    actions::StartPrestige();
}

// The labels and bars registered as Optional are tested for null before they are written, while
// several Editor ones, such as totalMoneyText, are used without a test. Moving a field from Editor
// to Optional needs a test added at its uses.
void GameGUI::Describe(engine::FieldSet<GameGUI>& f) {
    f.Editor("inputController", &GameGUI::inputController);
    f.Editor("mainController", &GameGUI::mainController);
    f.State("shop", &GameGUI::shop);
    f.Optional("packagesProgressBar", &GameGUI::packagesProgressBar);
    f.Optional("packagesAmount", &GameGUI::packagesAmount);
    f.Editor("totalMoneyText", &GameGUI::totalMoneyText);
    f.Editor("deliveryMoneyText", &GameGUI::deliveryMoneyText);
    f.Editor("moneyRVamountText", &GameGUI::moneyRVamountText);
    f.Editor("cityProgressBar", &GameGUI::cityProgressBar);
    f.Editor("deliveriesAmount", &GameGUI::deliveriesAmount);
    f.Editor("productionProgressBar", &GameGUI::productionProgressBar);
    f.Editor("productionAmountText", &GameGUI::productionAmountText);
    f.Editor("constructionProgress", &GameGUI::constructionProgress);
    f.Editor("productionProgress", &GameGUI::productionProgress);
    f.Editor("productionProgressIcon", &GameGUI::productionProgressIcon);
    f.Editor("progressStepPrefab", &GameGUI::progressStepPrefab);
    f.Editor("progressSteps", &GameGUI::progressSteps);
    f.Editor("factoryPanel", &GameGUI::factoryPanel);
    f.Editor("shopPanel", &GameGUI::shopPanel);
    f.Editor("welcomePanel", &GameGUI::welcomePanel);
    f.Editor("welcomeAmount", &GameGUI::welcomeAmount);
    f.Optional("welcomeBreakdown", &GameGUI::welcomeBreakdown);
    f.Editor("welcome5xBtn", &GameGUI::welcome5xBtn);
    f.Editor("welcomeInactiveImage", &GameGUI::welcomeInactiveImage);
    f.Editor("levelCompletePanel", &GameGUI::levelCompletePanel);
    f.Editor("prestigePanel", &GameGUI::prestigePanel);
    f.Optional("summaryTime", &GameGUI::summaryTime);
    f.Optional("summaryDeliveries", &GameGUI::summaryDeliveries);
    f.Optional("summaryEarnings", &GameGUI::summaryEarnings);
    f.Optional("notice", &GameGUI::notice);
    f.Optional("noticeText", &GameGUI::noticeText);
    f.State("green", &GameGUI::green);
    f.State("yellow", &GameGUI::yellow);
    f.State("red", &GameGUI::red);
    f.State("isShopOpen", &GameGUI::isShopOpen);
    f.State("isFactoryOpen", &GameGUI::isFactoryOpen);
    f.State("returnReward", &GameGUI::returnReward);
    f.State("returnSeconds", &GameGUI::returnSeconds);
    f.State("returnCapped", &GameGUI::returnCapped);
    f.State("targetAmount", &GameGUI::targetAmount);
    f.Method("CloseFactoryInfo", &GameGUI::CloseFactoryInfo);
    f.Method("CloseShowInfo", &GameGUI::CloseShowInfo);
    f.Method("CloseWelcomePanel", &GameGUI::CloseWelcomePanel);
    f.Method("CollectReward", &GameGUI::CollectReward);
    f.Method("CollectRewardRV", &GameGUI::CollectRewardRV);
    f.Method("ActivateWelcomeRV", &GameGUI::ActivateWelcomeRV);
    f.Method("GoToNextLevel", &GameGUI::GoToNextLevel);
    f.Method("ShowLocationSummary", &GameGUI::ShowLocationSummary);
    f.Method("StartPrestige", &GameGUI::StartPrestige);
}

}  // namespace game

namespace engine {

// Gives a GameGUI pointer its field type, a component reference. A specialisation belongs to the
// namespace of its template, so engine is opened again after game has closed.
template <>
const FieldType& TypeOf<game::GameGUI*>() {
    return field_types::ComponentRef<game::GameGUI>();
}

}  // namespace engine
