/*
 * Fills the office popup and passes its presses on to the shared actions. Each department takes
 * the same path: RefreshRow plans what the money buys, stores the price, sets the button and fills
 * the row, while PriceOf, RowOf and ButtonOf map the department to its members. A press sends the
 * same multiplier and wanted amount to RaiseDepartment that the plan was made with.
 * PlayerData::playerData and shop are used without a null check, so both must be set before a
 * refresh.
 */
#include "game/ui/shop_upgrade_panel.h"

#include <cmath>

#include "engine/engine.h"
#include "game/actions/player_actions.h"
#include "game/ads/sdk_manager.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/progression/price_format.h"
#include "game/show.h"
#include "game/ui/game_gui.h"
#include "game/ui/shop_param.h"
#include "platform/number_format.h"

namespace game {

namespace {
// Trucks show a count and stock a capacity, so both print as plain numbers; the other effects are
// gains over a base value.
bool IsPercent(Department department) {
    return department != Department::trucks && department != Department::stock;
}
}  // namespace

// Returns a reference because RefreshRow writes the price through it. Vacuum leaves the switch for
// the final return, so there is a value to return on every path.
double& ShopUpgradePanel::PriceOf(Department department) {
    switch (department) {
        case Department::wrapping:
            return wrappingPrice;
        case Department::trucks:
            return truckPrice;
        case Department::stock:
            return stockPrice;
        case Department::loader:
            return loaderPrice;
        case Department::workers:
            return workersPrice;
        case Department::truckEngine:
            return enginePrice;
        case Department::vacuum:
            break;
    }
    return vacuumPrice;
}

ShopParam* ShopUpgradePanel::RowOf(Department department) const {
    // The department's enum value is the index, so this order must match the enum's. A department
    // added or moved there has to move here and in ButtonOf too, or a row would show another
    // department's figures.
    const std::array<ShopParam*, kDepartmentCount> rows = {
        wrapping, trucksAmount, stock, loader, workers, truckEngine, vacuumPackaging};
    return rows[static_cast<size_t>(department)];
}

engine::Button* ShopUpgradePanel::ButtonOf(Department department) const {
    // The same order as in RowOf. An entry may be null, which RefreshRow checks before it touches
    // the button.
    const std::array<engine::Button*, kDepartmentCount> buttons = {
        wrappingBtn, trucksBtn, stockBtn, loaderBtn, workersBtn, engineBtn, vacuumBtn};
    return buttons[static_cast<size_t>(department)];
}

// The percent effects are the current value over its base, less 100, so an office still at its
// base shows 0.
double ShopUpgradePanel::EffectOf(Department department) const {
    const PlayerData& player = *PlayerData::playerData;
    switch (department) {
        case Department::wrapping:
            // The cast keeps the fraction in the division: a price of 12 over a basic price of 10
            // gives 120 - 100 = 20.
            return shop->price / static_cast<double>(shop->basicPrice) * 100.0 - 100.0;
        case Department::trucks:
            return player.shopTrucksAmount;
        case Department::stock:
            return player.StockCapacity();
        case Department::loader:
            // The base speed is 0.3, here and for the workers: 0.3 gives 0 and 0.45 gives 50.
            return shop->productionSpeed / 0.3f * 100.0f - 100.0f;
        case Department::workers:
            return shop->unloadingSpeed / 0.3f * 100.0f - 100.0f;
        case Department::truckEngine:
            // Multiplying by 0.25 divides by a base of 4: a speed of 5 gives 125 - 100 = 25.
            return shop->trucksSpeed * 0.25f * 100.0f - 100.0f;
        case Department::vacuum:
            break;
    }
    // The base is 1, so a capacity of 1.5 gives 50.
    return shop->truckCapacity * 100.0f - 100.0f;
}

// The rows go first because they read shop before either call refreshes it; the other way round
// they would show the office after a refresh.
void ShopUpgradePanel::SetPanel() {
    RefreshParams();
    RefreshManager();
}

void ShopUpgradePanel::RefreshRow(Department department) {
    const PlayerData& player = *PlayerData::playerData;
    int32_t level = DepartmentLevel(player, department);
    // Planned with the current money and the x1 / x10 / Max choice, so price, level count and
    // button state all come from one plan.
    actions::LevelPlan plan = actions::PlanDepartmentLevels(
        department, priceMultiplier, actions::WantedLevels(), player.moneyAmount);
    // What a press buys, or the next level's price while not even that can be paid.
    double price = plan.levels > 0 ? plan.price : plan.firstPrice;
    // While the money buys something this is the price of the whole plan, so it can change with
    // the chosen amount as well as with the level.
    PriceOf(department) = price;
    engine::Button* button = ButtonOf(department);
    // Grey until proven active: the button is enabled again below only if the plan or the cap
    // allows it and the gate gives no objection.
    if (button) button->interactable = false;
    // A row at its cap keeps its price's colour; its button goes below. The tutorial's gate
    // greys a row whatever the money.
    bool isActive =
        (plan.levels > 0 || (DepartmentAtCap(department, level) && player.moneyAmount >= price)) &&
        !DepartmentGate(player.tutorialLevel, department, player.moneyAmount, price);
    if (button && isActive) button->interactable = true;
    if (ShopParam* row = RowOf(department)) {
        row->SetParam(EffectOf(department), IsPercent(department),
                      DepartmentProgress(department, level), price, isActive);
        // SetParam has just assigned the price text afresh, so the count is appended once and does
        // not pile up over refreshes.
        if (row->upgradePrice) row->upgradePrice->text += LevelCount(plan.levels);
    }
    // Comes last because a row at its cap may have had its button enabled above; hiding it takes
    // it away whatever the money.
    if (DepartmentAtCap(department, level)) Show(button, false);
}

void ShopUpgradePanel::RefreshParams() {
    if (buyAmountText) buyAmountText->text = engine().texts.Get(actions::BuyAmountCaption());
    // Uncovered first and covered again below only while the gate holds, so the cover goes away at
    // the first refresh after the gate opens.
    Show(managerHidePanel, false);
    for (Department department : kDepartments) RefreshRow(department);
    if (ManagerGate(PlayerData::playerData->tutorialLevel)) Show(managerHidePanel, true);
    // Last on purpose: the rows above show the office as it was before this refresh.
    shop->RefreshShop();
}

void ShopUpgradePanel::RefreshManager() {
    int32_t m = PlayerData::playerData->shopManagerLevel;
    // Written in the hire state too: a manager of level 0 is not shown as one of level 1.
    if (managerLevel) managerLevel->text = engine().texts.Format("Lvl.{0}", {std::to_string(m)});
    // Each level multiplies by 1.2, starting from level 1: level 1 reads x1.00, level 3 reads
    // x1.44, and level 0 gives 1.2 to the power -1, so x0.83.
    if (managerMultiplier)
        managerMultiplier->text =
            // Appended, not "x" + text: GCC 12 at -O3 warns falsely (-Wrestrict) about that copy.
            std::string("x").append(
                platform::FormatN(std::pow(1.2f, static_cast<float>(m - 1)), 2));
    // Three states: level 0 offers only the hire button and no photo, a level below the maximum
    // offers the upgrade, and at the maximum the photo stays with neither button.
    if (m != 0) {
        Show(managerUpgradeBtn, true);
        Show(hireManagerBtn, false);
        Show(managerPhoto, true);
        if (m < kShopManagerMaxLevel) {
            if (managerUpgradeBtn) managerUpgradeBtn->interactable = true;
        } else {
            Show(managerUpgradeBtn, false);
            Show(hireManagerBtn, false);
        }
    } else {
        Show(managerUpgradeBtn, false);
        Show(hireManagerBtn, true);
        if (hireManagerBtn) hireManagerBtn->interactable = true;
        Show(managerPhoto, false);
    }
    // The texts and buttons above come from PlayerData alone, so this changes none of them; it
    // matters to the next EffectOf, which reads shop.
    shop->RefreshShop();
}

// Writes nothing on the panel itself; the rows show the new level at the next RefreshParams.
void ShopUpgradePanel::Upgrade(Department department) {
    actions::RaiseDepartment(department, priceMultiplier, actions::WantedLevels());
}

void ShopUpgradePanel::SwitchBuyAmount() {
    actions::SwitchBuyAmount();
    // Every row is planned again, because the amount affects its price, its count and whether its
    // button is enabled.
    RefreshParams();
}

void ShopUpgradePanel::UpgradeManagerRV() {
    SDKManager::sdkManager->UpgradeShopManagerRV();
}

void ShopUpgradePanel::UpgradeManager() {
    actions::RaiseOfficeManager();
}

void ShopUpgradePanel::Describe(engine::FieldSet<ShopUpgradePanel>& f) {
    f.Editor("mainController", &ShopUpgradePanel::mainController);
    f.Editor("gameGUI", &ShopUpgradePanel::gameGUI);
    f.State("shop", &ShopUpgradePanel::shop);
    f.Editor("wrapping", &ShopUpgradePanel::wrapping);
    f.Editor("trucksAmount", &ShopUpgradePanel::trucksAmount);
    f.Editor("stock", &ShopUpgradePanel::stock);
    f.Editor("loader", &ShopUpgradePanel::loader);
    f.Editor("workers", &ShopUpgradePanel::workers);
    f.Editor("truckEngine", &ShopUpgradePanel::truckEngine);
    f.Editor("vacuumPackaging", &ShopUpgradePanel::vacuumPackaging);
    f.Editor("wrappingBtn", &ShopUpgradePanel::wrappingBtn);
    f.Editor("trucksBtn", &ShopUpgradePanel::trucksBtn);
    f.Editor("stockBtn", &ShopUpgradePanel::stockBtn);
    f.Editor("loaderBtn", &ShopUpgradePanel::loaderBtn);
    f.Editor("workersBtn", &ShopUpgradePanel::workersBtn);
    f.Editor("engineBtn", &ShopUpgradePanel::engineBtn);
    f.Editor("vacuumBtn", &ShopUpgradePanel::vacuumBtn);
    f.Editor("managerPhoto", &ShopUpgradePanel::managerPhoto);
    f.Editor("managerLevel", &ShopUpgradePanel::managerLevel);
    f.Editor("managerMultiplier", &ShopUpgradePanel::managerMultiplier);
    f.Editor("managerUpgradeBtn", &ShopUpgradePanel::managerUpgradeBtn);
    f.Editor("hireManagerBtn", &ShopUpgradePanel::hireManagerBtn);
    f.Editor("managerHidePanel", &ShopUpgradePanel::managerHidePanel);
    f.Optional("managerUpgradePrice", &ShopUpgradePanel::managerUpgradePrice);
    f.Optional("managerHirePrice", &ShopUpgradePanel::managerHirePrice);
    f.State("priceMultiplier", &ShopUpgradePanel::priceMultiplier);
    f.State("wrappingPrice", &ShopUpgradePanel::wrappingPrice);
    f.State("truckPrice", &ShopUpgradePanel::truckPrice);
    f.State("stockPrice", &ShopUpgradePanel::stockPrice);
    f.State("loaderPrice", &ShopUpgradePanel::loaderPrice);
    f.State("workersPrice", &ShopUpgradePanel::workersPrice);
    f.State("enginePrice", &ShopUpgradePanel::enginePrice);
    f.State("vacuumPrice", &ShopUpgradePanel::vacuumPrice);
    f.Optional("buyAmountBtn", &ShopUpgradePanel::buyAmountBtn);
    f.Optional("buyAmountText", &ShopUpgradePanel::buyAmountText);
    f.Method("UpgradeWrapping", &ShopUpgradePanel::UpgradeWrapping);
    f.Method("SwitchBuyAmount", &ShopUpgradePanel::SwitchBuyAmount);
    f.Method("UpgradeTrucks", &ShopUpgradePanel::UpgradeTrucks);
    f.Method("UpgradeStock", &ShopUpgradePanel::UpgradeStock);
    f.Method("UpgradeLoader", &ShopUpgradePanel::UpgradeLoader);
    f.Method("UpgradeWorkers", &ShopUpgradePanel::UpgradeWorkers);
    f.Method("UpgradeEngine", &ShopUpgradePanel::UpgradeEngine);
    f.Method("UpgradeVacuum", &ShopUpgradePanel::UpgradeVacuum);
    f.Method("UpgradeManagerRV", &ShopUpgradePanel::UpgradeManagerRV);
    f.Method("UpgradeManager", &ShopUpgradePanel::UpgradeManager);
}

}  // namespace game
