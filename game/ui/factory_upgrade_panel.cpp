/*
 * Fills the popup of one factory and hands its button presses to the shared player actions.
 * SetFactory stores the factory and rewrites the labels, bar and buttons from PlayerData, GameData
 * and the factory's own values; the private setters read that stored pointer, so it must be set
 * before they run. Reresh and SwitchBuyAmount redraw by going through SetFactory again.
 * SetCurrentLevel notes the level at opening, and CheckRateUs compares it with the level at
 * closing.
 */
#include "game/ui/factory_upgrade_panel.h"

#include "engine/engine.h"
#include "game/actions/player_actions.h"
#include "game/ads/sdk_manager.h"
#include "game/production/factory.h"
#include "game/production/location.h"
#include "game/progression/game_data.h"
#include "game/progression/game_helper.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/progression/price_format.h"
#include "game/show.h"
#include "platform/number_format.h"

namespace game {

namespace {
// A null label is skipped, so the setters below can write their labels without testing each one.
void SetText(engine::Label* label, std::string text) {
    if (label) label->text = std::move(text);
}
void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->interactable = interactable;
}
}  // namespace

void FactoryUpgradePanel::SetFactory(Factory* _factory) {
    // The title object is made again only for another factory: a refresh at every change of
    // money would otherwise build one each time.
    bool sameTitle = factory == _factory && titleBlock && titleBlock->ChildCount() > 0 &&
                     !titleBlock->Child(titleBlock->ChildCount() - 1)->destroyed();
    // Stored only after sameTitle has compared the old pointer with the new one, and before the
    // setters below, which read it.
    factory = _factory;
    const PlayerData& player = *PlayerData::playerData;
    int32_t level = player.FactoryLevel(factory->factoryID);
    SetText(factoryLevelText, std::to_string(level));
    // A factory with an empty title path clears the old title and adds none, so sameTitle stays
    // false for it and each refresh comes through here.
    if (titleBlock && !sameTitle) {
        for (auto& child : titleBlock->children()) engine().Destroy(*child);
        if (!factory->titlePrefab.path.empty())
            engine().Instantiate(factory->titlePrefab.path, titleBlock);
    }
    SetTruckProgress(level);
    SetParams();
    SetUpgradeButton();
    SetManager();
    // The cover shows only over factory 0, and only while ManagerGate holds for the tutorial
    // level; for any other factory it is hidden.
    Show(managerHidePanel, factory->factoryID == 0 && ManagerGate(player.tutorialLevel));
}

void FactoryUpgradePanel::SetTruckProgress(int32_t level) {
    const auto& thresholds = GameData::gameData->factoryNewTruckLevels;
    // The truck count doubles as the index of the next threshold. Zero trucks must leave through
    // the branch below, since at - 1 would wrap round in an unsigned index.
    auto at = static_cast<size_t>(factory->trucksAmount);
    // Past the last threshold, or past the last level the factory can reach, there is no next
    // truck: the bar stays full.
    if (at == 0 || at >= thresholds.size() ||
        !actions::FactoryLevelInReach(*factory, priceMultiplier, thresholds[at])) {
        SetText(nexCarLevel, engine().texts.Get("max"));
        if (progressMask) progressMask->fillAmount = 1;
        return;
    }
    // The bar runs between the two thresholds around the present truck count. With 2 trucks and
    // thresholds[1] = 10, thresholds[2] = 25, level 16 fills (16 - 10) / (25 - 10) = 0.4.
    int32_t next = thresholds[at], prev = thresholds[at - 1];
    SetText(nexCarLevel, std::to_string(next));
    if (progressMask)
        progressMask->fillAmount =
            static_cast<float>(level - prev) / static_cast<float>(next - prev);
}

// The manager's multiplier scales capacity, production and unloading, but not truck speed. The
// gains are fixed shares of the present values: 10% of capacity, 4% of production and unloading,
// 1.4% of speed. A capacity of 20 under a multiplier of 1.5 shows 30 and a gain of 3. These shares
// are for display; nothing in this panel applies them to the factory.
void FactoryUpgradePanel::SetParams() {
    const Factory& f = *factory;
    float m = f.managerMultiplier;
    auto value = [](float v) { return platform::FormatN(v, 1); };
    // Appended, not "+" + text: GCC 12 at -O3 warns falsely (-Wrestrict) about that copy.
    auto gain = [](float v) { return std::string("+").append(platform::FormatN(v, 2)); };
    SetText(capacity, value(f.truckCapacity * m));
    SetText(capacityNew, gain(f.truckCapacity * m * 0.1f));
    SetText(speed, value(f.trucksSpeed));
    SetText(speedNew, gain(f.trucksSpeed * 0.014f));
    SetText(productionSpeed, value(f.productionSpeed * m));
    SetText(productionSpeedNew, gain(f.productionSpeed * m * 0.04f));
    SetText(unloadingSpeed, value(f.unloadingSpeed * m));
    SetText(unloadingSpeedNew, gain(f.unloadingSpeed * m * 0.04f));
}

void FactoryUpgradePanel::SetUpgradeButton() {
    if (buyAmountText) buyAmountText->text = engine().texts.Get(actions::BuyAmountCaption());
    // At the cap the button is hidden and the method leaves early, so upgradePrice and
    // upgragePrice keep their last values.
    if (actions::FactoryAtCap(*factory, priceMultiplier)) {
        Show(factoryUpgradeBtn, false);
        return;
    }
    Show(factoryUpgradeBtn, true);
    // Planned from the same factory, multiplier and wanted count that UpgradeFactory passes to
    // RaiseFactory, so the price shown and the press start from the same inputs.
    actions::LevelPlan plan = actions::PlanFactoryLevels(
        *factory, priceMultiplier, actions::WantedLevels(), PlayerData::playerData->moneyAmount);
    // What a press buys, or the next level's price while not even that can be paid.
    double price = plan.levels > 0 ? plan.price : plan.firstPrice;
    upgragePrice = price;
    SetText(upgradePrice, "<sprite index=0> " + GameHelper::gameHelper->PriceFormat(price) +
                              LevelCount(plan.levels));
    // With no affordable level the button stays visible but locked, showing the price of the first
    // one.
    SetInteractable(factoryUpgradeBtn, plan.levels > 0);
}

// The chosen amount is kept by the actions, not by this panel; the redraw brings the caption,
// price and button in line with it.
void FactoryUpgradePanel::SwitchBuyAmount() {
    actions::SwitchBuyAmount();
    if (factory) SetFactory(factory);
}

void FactoryUpgradePanel::SetManager() {
    const Factory& f = *factory;
    // The one button that fits the manager's state: hire at level 0, upgrade above it.
    engine::Button* active = nullptr;
    // Written in the hire state too: a manager of level 0 is not shown as one of level 1.
    SetText(managerLevel, engine().texts.Format("Lvl.{0}", {std::to_string(f.managerLevel)}));
    SetText(managerMultiplier,  // appended, as in SetParams
            std::string("x").append(platform::FormatN(f.managerMultiplier, 2)));
    if (f.managerLevel != 0) {
        Show(managerUpgradeBtn, true);
        Show(hireManagerBtn, false);
        Show(managerPhoto, true);
        active = managerUpgradeBtn;
    } else {
        Show(managerUpgradeBtn, false);
        // A price below 1000 keeps one decimal and a larger one drops it: 250 is written with a
        // decimal, 1500 without.
        Show(hireManagerBtn, true);
        // A video hires the manager: with no price set, the button says so rather than "0.0".
        SetText(managerHirePrice,
                managerUpPrice > 0
                    ? "<sprite index=0> " +
                          platform::FormatN(managerUpPrice, managerUpPrice < 1000 ? 1 : 0)
                    : engine().texts.Get("FREE"));
        Show(managerPhoto, false);
        active = hireManagerBtn;
    }
    // At the highest level both buttons go, while the level, multiplier and photo written above
    // stay.
    if (f.managerLevel < f.maxManagerLevel) {
        SetInteractable(active, true);
    } else {
        Show(managerUpgradeBtn, false);
        Show(hireManagerBtn, false);
    }
}

// Below tutorial level 4 the panel keeps what SetFactory last wrote, even though SetMoney calls
// this while the panel is open.
void FactoryUpgradePanel::Reresh() {
    if (factory && PlayerData::playerData->tutorialLevel >= 4) SetFactory(factory);
}

// Reads the stored factory without a test, so SetFactory must have run first; GameGUI::ShowFactory
// keeps that order.
void FactoryUpgradePanel::SetCurrentLevel() {
    openPaneLevel = PlayerData::playerData->FactoryLevel(factory->factoryID);
}

// Nothing is redrawn here directly: the new level shows at the next SetFactory or Reresh.
void FactoryUpgradePanel::UpgradeFactory() {
    if (factory) actions::RaiseFactory(*factory, priceMultiplier, actions::WantedLevels());
}

void FactoryUpgradePanel::UpgradeManagerRV() {
    if (factory) SDKManager::sdkManager->UpgradeManagerRV(factory->factoryID);
}

// Raises whichever factory is stored when this runs, not one remembered from the press of
// UpgradeManagerRV.
void FactoryUpgradePanel::UpgradeManager() {
    if (factory) actions::RaiseFactoryManager(*factory);
}

// Asks only if the level rose while the panel was open and now ends on a multiple of ten. Opened
// at 17 and closed at 20 asks; closed at 21 does not, though 20 was passed, and neither does
// opening and closing at 20.
void FactoryUpgradePanel::CheckRateUs() {
    if (!factory) return;
    int32_t level = PlayerData::playerData->FactoryLevel(factory->factoryID);
    if (level > openPaneLevel && level % 10 == 0)
        mainController->RateUsNow("factory_upgrade_" + std::to_string(factory->factoryID));
}

// The names are string literals, so renaming a member does not change the name it is registered
// under.
void FactoryUpgradePanel::Describe(engine::FieldSet<FactoryUpgradePanel>& f) {
    f.Editor("mainController", &FactoryUpgradePanel::mainController);
    f.Editor("titleBlock", &FactoryUpgradePanel::titleBlock);
    f.Editor("factoryLevelText", &FactoryUpgradePanel::factoryLevelText);
    f.Editor("nexCarLevel", &FactoryUpgradePanel::nexCarLevel);
    f.Editor("progressMask", &FactoryUpgradePanel::progressMask);
    f.Editor("capacity", &FactoryUpgradePanel::capacity);
    f.Editor("capacityNew", &FactoryUpgradePanel::capacityNew);
    f.Editor("speed", &FactoryUpgradePanel::speed);
    f.Editor("speedNew", &FactoryUpgradePanel::speedNew);
    f.Editor("productionSpeed", &FactoryUpgradePanel::productionSpeed);
    f.Editor("productionSpeedNew", &FactoryUpgradePanel::productionSpeedNew);
    f.Editor("unloadingSpeed", &FactoryUpgradePanel::unloadingSpeed);
    f.Editor("unloadingSpeedNew", &FactoryUpgradePanel::unloadingSpeedNew);
    f.Editor("upgradePrice", &FactoryUpgradePanel::upgradePrice);
    f.Editor("managerPhoto", &FactoryUpgradePanel::managerPhoto);
    f.Editor("managerLevel", &FactoryUpgradePanel::managerLevel);
    f.Editor("managerMultiplier", &FactoryUpgradePanel::managerMultiplier);
    f.Editor("managerHirePrice", &FactoryUpgradePanel::managerHirePrice);
    f.Editor("factoryUpgradeBtn", &FactoryUpgradePanel::factoryUpgradeBtn);
    f.Editor("managerUpgradeBtn", &FactoryUpgradePanel::managerUpgradeBtn);
    f.Editor("hireManagerBtn", &FactoryUpgradePanel::hireManagerBtn);
    f.Editor("managerHidePanel", &FactoryUpgradePanel::managerHidePanel);
    f.Optional("tutorialHideBlock", &FactoryUpgradePanel::tutorialHideBlock);
    f.Optional("managerUpgradePrice", &FactoryUpgradePanel::managerUpgradePrice);
    f.State("priceMultiplier", &FactoryUpgradePanel::priceMultiplier);
    f.State("upgragePrice", &FactoryUpgradePanel::upgragePrice);
    f.State("managerUpPrice", &FactoryUpgradePanel::managerUpPrice);
    f.State("factory", &FactoryUpgradePanel::factory);
    f.State("openPaneLevel", &FactoryUpgradePanel::openPaneLevel);
    f.Optional("buyAmountBtn", &FactoryUpgradePanel::buyAmountBtn);
    f.Optional("buyAmountText", &FactoryUpgradePanel::buyAmountText);
    f.Method("UpgradeFactory", &FactoryUpgradePanel::UpgradeFactory);
    f.Method("SwitchBuyAmount", &FactoryUpgradePanel::SwitchBuyAmount);
    f.Method("UpgradeManagerRV", &FactoryUpgradePanel::UpgradeManagerRV);
    f.Method("UpgradeManager", &FactoryUpgradePanel::UpgradeManager);
}

}  // namespace game
