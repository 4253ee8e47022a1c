// The level controller's part in the progress: the saved location set up, a paid delivery
// counted into the city's stages and then toward the goal, the location completed, and what
// shows the money and the levels told of each change.
#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/game_helper.h"
#include "game/progression/player_data.h"
#include "game/progression/save_progress.h"
#include "game/services/services.h"
#include "game/sound/audio_controller.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/shop_upgrade_panel.h"

namespace game {

// Order matters here: saved levels are brought within the caps before anything is worked out from
// them, and the city, office and HUD are set up before the factories are switched to their owned
// or for-sale look.
void MainController::PrepareLevel() {
    PlayerData& player = *PlayerData::playerData;
    const std::vector<Factory*>& factories = currentLevel->factories;
    for (const Factory* factory : factories)
        player.KeepFactoryLevelsWithinCaps(factory->factoryID, factory->maxLevel,
                                           factory->maxManagerLevel);
    SetCity();
    shop->RefreshShop();
    shop->RefreshHouses();
    shop->availableTrucks = player.shopTrucksAmount;
    shop->SetTrucksAmount();
    gameGUI->PrepareProgress();
    gameGUI->SetMoney();
    gameGUI->SetPackages();
    gameGUI->SetCityProgress();
    RefreshTutorial();
    for (Factory* factory : factories) {
        bool owned = player.OwnsFactory(factory->factoryID);
        factory->SetActive(owned, false);
        // A factory for sale needs only its buy sign; its speeds and trucks are worked out once it
        // is owned.
        if (owned) factory->RefreshFactoryParams();
    }
    SendFunnelStep(*this, "05_factory_ready", IsFirstStart(SaveStoreOf(*this)));
}

// The money is added first and does not depend on the house. Without a house, the floating amount
// and the house's level are skipped, but the tutorial count is still refreshed.
void MainController::SuccessfulDelivery(House* _house, double _cost) {
    PlayerData::playerData->AddMoney(_cost, true);
    if (_house && GameHelper::gameHelper) {
        engine().signals.Send("paid", _house->CoinSpot().WorldPosition(),
                              // Appended, not "+" + text: GCC 12 at -O3 warns falsely
                              // (-Wrestrict) about that copy.
                              std::string("+").append(GameHelper::gameHelper->PriceFormat(_cost)));
    }
    if (_house) _house->SetLevel(StageFraction());
    SetTutorialDeliveries();
}

// One call raises the city by one stage at most. The delivery that completes the last stage stops
// there, and the production branch is first reached by the next one.
void MainController::CountDelivery() {
    PlayerData& player = *PlayerData::playerData;
    const GameData& data = *GameData::gameData;
    // Stops at the largest int32_t, since one more would overflow.
    if (player.deliveriesAmount < std::numeric_limits<int32_t>::max()) player.deliveriesAmount += 1;
    player.SaveField(&PlayerData::deliveriesAmount);
    // Tested after the count has gone up, so the delivery that reaches the number closes the step
    // itself.
    if (player.tutorialLevel == 4 && player.deliveriesAmount >= kTutorialDeliveries) NextTutorial();
    auto stages = static_cast<int32_t>(data.cityDeliveriesLevels.size());
    // The bounds test must stay first, as cityLevel indexes the list. With thresholds 10 and 30
    // and cityLevel 1, the 30th delivery raises it to 2, which equals stages and ends the
    // construction.
    if (player.cityLevel < stages &&
        player.deliveriesAmount >= data.cityDeliveriesLevels[player.cityLevel]) {
        player.cityLevel += 1;
        player.SaveField(&PlayerData::cityLevel);
        CityUpgrade();
    } else if (player.cityLevel == stages) {
        // The first delivery counted after the city is complete switches the phase. The amount is
        // cleared and saved, so nothing gathered earlier counts toward the goal tested just below.
        if (isConstruction) {
            ShowFinalTutorial(player.currentLevel);
            FactoryReady();
            player.productionAmount = 0;
            player.ProductionSave();
        }
        // Locations up to number 4 lead to the next location, higher ones to prestige.
        if (player.productionAmount >= data.ProductionGoal(player.currentLevel))
            CompleteLocation(player.currentLevel > 4);
    }
    gameGUI->SetCityProgress();
}

// Only adds to the amount, held at kMaxAmount. The goal is not tested here but in CountDelivery,
// so a location whose goal is met by resources completes at the next counted delivery.
void MainController::ResourcesDelivery(House* /*_house*/, float _amount) {
    PlayerData& player = *PlayerData::playerData;
    player.productionAmount = std::min(player.productionAmount + _amount, kMaxAmount);
    player.ProductionSave();
    gameGUI->SetCityProgress();
}

void MainController::CompleteLocation(bool _isPrestige) {
    PlayerData& player = *PlayerData::playerData;
    // Works as a latch: the amount stays above the goal, so later deliveries call this again and
    // must not reopen the popup or replay the sound. The cleared flag is saved before the popup
    // appears.
    if (!player.isActiveFactory) return;
    player.isActiveFactory = false;
    player.ActiveFactorySave();
    AudioController::PlaySoundOf(SOUND::levelComplete);
    engine::Node* panel = _isPrestige ? player.prestigePanel : player.nextLevelPanel;
    if (panel) panel->SetActive(true);
}

void MainController::FactoryRaised(Factory& factory) {
    FactoryUpgradePanel* panel = gameGUI ? gameGUI->factoryPanel : nullptr;
    // Redraws only when the panel shows this very factory; a panel opened on another one keeps its
    // contents.
    if (panel && panel->factory == &factory) panel->SetFactory(&factory);
}

void MainController::DepartmentRaised(Department department) {
    if (department == Department::stock) gameGUI->SetPackages();
    if (gameGUI && gameGUI->shopPanel) gameGUI->shopPanel->RefreshParams();
}

void MainController::OfficeManagerRaised() {
    if (gameGUI && gameGUI->shopPanel) gameGUI->shopPanel->RefreshManager();
}

void MainController::ShowMoney() {
    const PlayerData& player = *PlayerData::playerData;
    // Owned factories no longer show a buy button, so they are skipped, as are empty entries in
    // the list.
    for (Factory* factory : GameData::gameData->factories)
        if (factory && !player.OwnsFactory(factory->factoryID)) factory->RefreshBuyBtn();
    gameGUI->SetMoney();
}

}  // namespace game
