/*
 * Runs one location scene: Start connects the long-lived ads, game data and player objects to it,
 * loads the player and then the level, and FixedUpdate counts down to balloons and coins.
 * LoadLevel instantiates the level and hands its parts to the GUI, the game data and the player,
 * so code that uses them has to wait for it. City stages follow the player's deliveries along a
 * ladder of thresholds. The tutorial advances through NextTutorial, which saves the new level and
 * refreshes the highlights. OnDestroy undoes the connections made in Start.
 */
#include "game/location/main_controller.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "game/actions/player_actions.h"
#include "game/ads/sdk_manager.h"
#include "game/engagement/rate_us.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/progression/save_progress.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/sound/audio_controller.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/refusal_notice.h"
#include "game/ui/shop_upgrade_panel.h"
#include "platform/number_format.h"

namespace game {

namespace {
// Indexed by tutorialLevel before it is raised; kTutorialStepCount must equal the number of
// entries, since NextTutorial uses it as the bound for this table.
const char* const kTutorialDescriptions[] = {"buy_first_production", "wait_for_first_material",
                                             "upgrade_mine",         "upgrade_office",
                                             "20_deliveries",        "tutorial_is_over"};
constexpr int kTutorialStepCount = 6;

}  // namespace

// The SDKManager, GameData and PlayerData singletons must exist by now, as they are used without a
// null test.
void MainController::Start() {
    SDKManager::sdkManager->gameGUI = gameGUI;
    SDKManager::sdkManager->mainController = this;
    SDKManager::sdkManager->host = this;
    SendFunnelStep(*this, "03_factory_loading", IsFirstStart(SaveStoreOf(*this)));
    GameData::gameData->SetScene();
    timeToBalloon = static_cast<float>(engine().random.Range(20, 45));
    timeToCoin = static_cast<float>(engine().random.Range(20, 30));
    coinHouses.clear();
    PlayerData& player = *PlayerData::playerData;
    player.mainController = this;
    player.gameGUI = gameGUI;
    player.nextLevelPanel = gameGUI->levelCompletePanel;
    player.prestigePanel = gameGUI->prestigePanel;
    // The subscriptions call into this object, so their handles are kept for OnDestroy to reset.
    deliveryPaid_ = player.deliveryPaid.Subscribe([this] { CountDelivery(); });
    moneyChanged_ = player.moneyChanged.Subscribe([this] { ShowMoney(); });
    packagesChanged_ = player.packagesChanged.Subscribe([this] { gameGUI->SetPackages(); });
    // LoadLevel chooses its template and stage from the player's currentLevel, cityLevel and
    // deliveriesAmount, so the player has to be loaded first.
    player.Load();
    LoadLevel();
    if (auto away = player.EnterLocation())
        gameGUI->Welcome(*away);
    else
        gameGUI->CloseWelcomePanel();
    if (!player.isActiveFactory) {
        player.isActiveFactory = true;
        player.ActiveFactorySave();
    }
    timeFromStart = 0;
}

void MainController::OnDestroy() {
    // The long-lived objects outlive the scene: they must not keep pointing into it.
    deliveryPaid_.Reset();
    moneyChanged_.Reset();
    packagesChanged_.Reset();
    if (PlayerData::playerData) PlayerData::playerData->ForgetScene();
    if (GameData::gameData) GameData::gameData->ForgetScene();
    if (SDKManager* ads = SDKManager::sdkManager)
        ads->mainController = nullptr, ads->gameGUI = nullptr, ads->host = nullptr;
}

// The old level is switched off, not destroyed. The links to the new one are set before the stage
// test below, because FactoryReady uses shop, cityHouses and currentLevel.
void MainController::LoadLevel() {
    PlayerData& player = *PlayerData::playerData;
    if (currentLevel) currentLevel->node().SetActive(false);
    engine::Node* levelNode =
        engine().Instantiate("levels/level" + std::to_string(player.currentLevel), nullptr);
    currentLevel = levelNode->GetComponent<Level>();
    Level& level = *currentLevel;
    level.shop->mainController = this;
    for (Factory* factory : level.factories) factory->mainController = this;
    // Only the slots that both lists have are replaced: with 3 steps in the level and 6 here,
    // slots 3 to 5 keep their nodes.
    for (size_t i = 0; i < level.tutorialSteps.size() && i < tutorialSteps.size(); ++i)
        tutorialSteps[i] = level.tutorialSteps[i];
    cityHouses = level.cityHouses;
    cityEnvironment = level.cityEnvironment;
    cityConfetti = level.cityConfetti;
    shop = level.shop;
    flows.Reset(FlowMeter::Now(engine()));
    // InvariantChecker accepts trucks only of these factories and of player.shop, so both must
    // move to the new level together.
    GameData::gameData->factories = level.factories;
    player.shop = shop;
    gameGUI->shop = shop;
    gameGUI->shopPanel->shop = shop;
    gameGUI->shopPanel->priceMultiplier = static_cast<float>(level.priceMultiplier);
    gameGUI->factoryPanel->priceMultiplier = static_cast<float>(level.priceMultiplier);
    gameGUI->packagesAmount = level.packagesAmount;
    gameGUI->packagesProgressBar = level.packagesProgressBar;

    const auto& ladder = GameData::gameData->cityDeliveriesLevels;
    auto stages = static_cast<int32_t>(ladder.size());
    // Both conditions are needed: with thresholds 10, 30 and 60, a finished city has cityLevel 3
    // and at least 60 deliveries.
    if (player.cityLevel == stages && player.deliveriesAmount >= ladder.back()) {
        FactoryReady();
    } else {
        Show(gameGUI->constructionProgress, true);
        Show(gameGUI->productionProgress, false);
        isConstruction = true;
        Show(level.secondStage, false);
    }
    PrepareLevel();
    isFinsihed = false;
}

// Gives the share of the current stage already delivered. With thresholds 10, 30 and 60, cityLevel
// 1 and 15 deliveries give (15 - 10) / (30 - 10) = 0.25. cityLevel has to lie between 0 and the
// ladder's size, and the ladder must not be empty.
float MainController::StageFraction() const {
    const PlayerData& player = *PlayerData::playerData;
    const auto& ladder = GameData::gameData->cityDeliveriesLevels;
    int32_t k = player.cityLevel;
    auto stages = static_cast<int32_t>(ladder.size());
    int32_t next = ladder[std::min(k, stages - 1)];
    int32_t prev = k == 0 ? 0 : ladder[k - 1];
    // Past the last stage both bounds are the last threshold, 60 and 60 in that example, and this
    // return avoids a division by zero.
    if (next == prev) return 1.0f;
    float fraction =
        static_cast<float>(player.deliveriesAmount - prev) / static_cast<float>(next - prev);
    return std::clamp(fraction, 0.0f, 1.0f);
}

// Shows the city at stage k: earlier houses are complete, house k stands at the stage's fraction,
// and later ones are hidden with their empty spots shown.
void MainController::SetCity() {
    int32_t k = PlayerData::playerData->cityLevel;
    float fraction = StageFraction();
    engine::Node* emptySpots = currentLevel->emptySpots;
    for (size_t i = 0; i < cityHouses->ChildCount(); ++i) {
        engine::Node* slot = cityHouses->Child(i);
        // House animations rest during construction; FactoryReady and FinalAnim start them again.
        if (slot->ChildCount() > 0)
            if (auto* animator = slot->Child(0)->GetComponent<engine::Animator>())
                animator->enabled = !isConstruction;
        auto index = static_cast<int32_t>(i);
        // Slot 0 has no empty spot, so spot i - 1 belongs to slot i. As k is not negative, i is at
        // least 1 in this branch.
        if (index > k) {
            emptySpots->Child(i - 1)->SetActive(true);
            slot->SetActive(false);
        } else {
            slot->SetActive(true);
            if (auto* house = slot->Child(0)->GetComponent<House>())
                house->SetLevel(index < k ? 1.0f : fraction);
            if (i >= 1) emptySpots->Child(i - 1)->SetActive(false);
        }
        shop->SetHousePath();
    }
    for (size_t j = 0; j < cityEnvironment->ChildCount(); ++j)
        cityEnvironment->Child(j)->SetActive(static_cast<int32_t>(j) <= k);
}

// SetCity reads cityLevel from the player, so the new stage has to be stored there before this
// call.
void MainController::CityUpgrade() {
    if (cityConfetti) cityConfetti->Play();
    SetCity();
}

void MainController::SetHouseAnimators(bool enabled) {
    for (auto& slot : cityHouses->children())
        if (slot->ChildCount() > 0)
            if (auto* animator = slot->Child(0)->GetComponent<engine::Animator>())
                animator->enabled = enabled;
}

// LoadLevel also calls this for a city that is already finished, so the sound is requested then
// too.
void MainController::FactoryReady() {
    AudioController::PlaySoundOf(SOUND::factoryReady);
    Show(gameGUI->constructionProgress, false);
    Show(gameGUI->productionProgress, true);
    if (gameGUI->productionProgressIcon)
        gameGUI->productionProgressIcon->sprite = currentLevel->productionIcon;
    isConstruction = false;
    shop->SetHousePath();
    SetHouseAnimators(true);
    Show(currentLevel->secondStage, true);
}

void MainController::FinalAnim() {
    if (currentLevel->cityConfetti) currentLevel->cityConfetti->Play();
    isFinsihed = true;
    SetHouseAnimators(true);
}

void MainController::SetTutorialDeliveries() {
    if (!tutorialDeliveries) return;
    int32_t made = std::min(PlayerData::playerData->deliveriesAmount, kTutorialDeliveries);
    tutorialDeliveries->text = std::to_string(made) + " / " + std::to_string(kTutorialDeliveries);
}

void MainController::BuyFactory(Factory* _factory) {
    if (actions::BuyFactory(*_factory) == actions::Refusal::kNone)
        RateUsDelay("buy_factory_" + std::to_string(_factory->factoryID));
}

// Starting from 0, about 25 taps reach the cap of 1 if nothing lowers the value between them.
void MainController::TapTapSpeed() {
    GameData& data = *GameData::gameData;
    data.tapSpeedUp = std::clamp(data.tapSpeedUp + 0.04f, 0.0f, 1.0f);
}

void MainController::ShowFinalTutorial(int location) {
    if (location >= 0 && static_cast<size_t>(location) < finalTutorial.size())
        Show(finalTutorial[location], true);
}

// The event names the step being finished, so it is sent before the level rises: level 0 reports
// stepNumber 1 with buy_first_production. Past the table's end no event is sent.
void MainController::NextTutorial() {
    PlayerData& player = *PlayerData::playerData;
    int32_t s = player.tutorialLevel;
    if (s < kTutorialStepCount) {
        platform::EventParams params;
        params.Set("step", platform::FormatD(s + 1, 2) + "_" + kTutorialDescriptions[s]);
        params.Set("stepNumber", int32_t{s + 1});
        SendEvent(*this, "tutorial", std::move(params), true);
    }
    player.tutorialLevel = std::min(player.tutorialLevel + 1, kMaxTutorialLevel);
    player.TutorialSave();
    RefreshTutorial();
    if (player.tutorialLevel == 5) AudioController::PlaySoundOf(SOUND::factoryReady);
    // Level 6 lies just past the last entry of the table, so what waited for the end of the
    // tutorial is released here.
    if (player.tutorialLevel == 6) {
        ShowHoldHint();
        SDKManager::sdkManager->adsTimer = 0;
        GameData& data = *GameData::gameData;
        for (engine::Node* button : {data.speedUpBtn, data.moneyUpBtn, data.moneyRVBtn})
            Show(button, true);
    }
}

// The hint needs a screen position, taken from the first factory; with no factory, no camera or no
// projected point it is left out.
void MainController::ShowHoldHint() {
    const auto& factories = GameData::gameData->factories;
    engine::Camera* camera = engine().MainCamera();
    if (factories.empty() || !camera) return;
    if (auto at = camera->WorldToScreenPoint(factories[0]->node().WorldPosition()))
        RefusalNotice::HintOf("Hold a building to make it work faster", *at);
}

// Hiding the whole list first leaves at most one step shown; a level beyond the list leaves none.
void MainController::RefreshTutorial() {
    for (engine::Node* step : tutorialSteps) Show(step, false);
    auto level = static_cast<size_t>(PlayerData::playerData->tutorialLevel);
    if (level < tutorialSteps.size()) Show(tutorialSteps[level], true);
    SetTutorialDeliveries();
}

// _step only selects the highlight to hide. The advance goes by the player's tutorialLevel, so it
// happens even when _step is out of range.
void MainController::CloseTutorial(int32_t _step) {
    if (_step >= 0 && static_cast<size_t>(_step) < tutorialSteps.size())
        Show(tutorialSteps[static_cast<size_t>(_step)], false);
    NextTutorial();
}

void MainController::CloseFinalTutorial() {
    for (engine::Node* panel : finalTutorial) Show(panel, false);
    isConstruction = false;
}

void MainController::FixedUpdate(float dt) {
    if (!isBalloon) {
        timeToBalloon -= dt;
        if (timeToBalloon <= 0) SpawnBalloon();
    }
    timeToCoin -= dt;
    // The timer is not reset here: SpawnCoin has to raise timeToCoin above zero, or it would be
    // called again at the next step.
    if (timeToCoin <= 0) SpawnCoin();
    timeFromStart += dt;
    // Play time of the location, until its goal is met; saved with the next change of money.
    if (PlayerData* player = PlayerData::playerData; player && player->isActiveFactory)
        player->locationSeconds = std::min(player->locationSeconds + dt, kMaxAmount);
}

// The fields that LoadLevel fills are listed as State. tutorialDeliveries is Optional, in line
// with the null test in SetTutorialDeliveries.
void MainController::Describe(engine::FieldSet<MainController>& f) {
    f.Editor("gameGUI", &MainController::gameGUI);
    f.State("currentLevel", &MainController::currentLevel);
    f.State("cityHouses", &MainController::cityHouses);
    f.State("cityEnvironment", &MainController::cityEnvironment);
    f.State("cityConfetti", &MainController::cityConfetti);
    f.State("shop", &MainController::shop);
    f.State("isConstruction", &MainController::isConstruction);
    f.State("isFinsihed", &MainController::isFinsihed);
    f.Editor("tutorialSteps", &MainController::tutorialSteps);
    f.Optional("tutorialDeliveries", &MainController::tutorialDeliveries);
    f.Editor("finalTutorial", &MainController::finalTutorial);
    f.Editor("factoryPanel", &MainController::factoryPanel);
    f.Editor("shopPanel", &MainController::shopPanel);
    f.State("timeToBalloon", &MainController::timeToBalloon);
    f.State("timeToCoin", &MainController::timeToCoin);
    f.State("isBalloon", &MainController::isBalloon);
    f.Editor("balloonPrefab", &MainController::balloonPrefab);
    f.Editor("RVballoonPrefab", &MainController::RVballoonPrefab);
    f.Editor("coinPrefab", &MainController::coinPrefab);
    f.State("coinHouses", &MainController::coinHouses);
    f.Editor("RVBalloonPopup", &MainController::RVBalloonPopup);
    f.State("ballonRVReward", &MainController::ballonRVReward);
    f.Editor("ballonRVRewardText", &MainController::ballonRVRewardText);
    f.Editor("rateUsPopup", &MainController::rateUsPopup);
    f.State("timeFromStart", &MainController::timeFromStart);
    f.Method("TapTapSpeed", &MainController::TapTapSpeed);
    f.Method("FinalAnim", &MainController::FinalAnim);
    f.Method("NextTutorial", &MainController::NextTutorial);
    f.Method("CloseFinalTutorial", &MainController::CloseFinalTutorial);
    f.Method("SpeedUpRV", &MainController::SpeedUpRV);
    f.Method("MoneyUpRV", &MainController::MoneyUpRV);
    f.Method("MoneyBtnRV", &MainController::MoneyBtnRV);
    f.Method("WelcomeRV", &MainController::WelcomeRV);
    f.Method("BalloonRV", &MainController::BalloonRV);
    f.Method("CloseRVBallonPopup", &MainController::CloseRVBallonPopup);
}

}  // namespace game
