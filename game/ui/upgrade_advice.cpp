/*
 * Picks one line of purchase advice and its formatted price, for either a factory or the office.
 * Both entry points check the tutorial gate first, then caps and prices, and finally compare the
 * price with the player's money to choose between the two wordings. They keep no state, so the
 * advice must be asked for again once money, levels or free trucks change.
 */
#include "game/ui/upgrade_advice.h"

#include <array>
#include <cmath>

#include "engine/texts.h"
#include "game/production/factory.h"
#include "game/production/shop.h"
#include "game/progression/player_data.h"
#include "game/progression/price_format.h"
#include "game/progression/tutorial_gates.h"
#include "game/progression/upgrade_prices.h"

namespace game {

namespace {

Advice BuyNow(const std::string& what, double price, const engine::Texts& texts) {
    return {texts.Format("Buy now: {0}", {what}), PriceFormat(price)};
}

Advice SaveUp(const std::string& what, double price, const engine::Texts& texts) {
    return {texts.Format("Save up: {0}", {what}), PriceFormat(price)};
}

// Vacuum breaks out to the final return, which therefore also answers for a value outside the
// enumeration.
const char* DepartmentName(Department department) {
    switch (department) {
        case Department::wrapping:
            return "Office wrapping";
        case Department::trucks:
            return "Office trucks";
        case Department::stock:
            return "Office stock";
        case Department::loader:
            return "Office loaders";
        case Department::workers:
            return "Office workers";
        case Department::truckEngine:
            return "Office truck engine";
        case Department::vacuum:
            break;
    }
    return "Office vacuum packing";
}

}  // namespace

Advice FactoryAdvice(const Factory& factory, const PlayerData& player, float priceMultiplier,
                     const engine::Texts& texts) {
    if (!FactoryUpgradesOpen(player.tutorialLevel))
        return {texts.Get("Upgrades open after this step"), ""};
    int32_t level = player.FactoryLevel(factory.factoryID);
    double price = FactoryUpgradePrice(factory.basicUpgradePrice, level, priceMultiplier);
    // A price past single precision is as far out of reach as the cap.
    if (level >= factory.maxLevel || !std::isfinite(price))
        return {texts.Format("{0} is at its top level", {texts.Get(factory.title)}), ""};
    std::string what = texts.Format("Upgrade {0}", {texts.Get(factory.title)});
    // The comparison is inclusive: with exactly the price in hand the advice is to buy.
    return player.moneyAmount >= price ? BuyNow(what, price, texts) : SaveUp(what, price, texts);
}

Advice OfficeAdvice(const Shop& shop, const PlayerData& player, float priceMultiplier,
                    const engine::Texts& texts) {
    using D = Department;
    // Both lists hold the same five departments and differ only in order; wrapping and stock are
    // in neither, so they are never advised.
    constexpr std::array<D, 5> kTrucksOut = {D::trucks, D::truckEngine, D::workers, D::vacuum,
                                             D::loader};
    constexpr std::array<D, 5> kLoading = {D::loader, D::vacuum, D::trucks, D::truckEngine,
                                           D::workers};
    if (!OfficePanelOpen(player.tutorialLevel) || !DepartmentOpen(D::trucks, player.tutorialLevel))
        return {texts.Get("Departments open after the tutorial"), ""};
    const auto& order = shop.availableTrucks <= 0 ? kTrucksOut : kLoading;
    const char* cheapest = nullptr;
    double cheapestPrice = 0;
    for (D department : order) {
        int32_t level = DepartmentLevel(player, department);
        double price = DepartmentPrice(department, level, priceMultiplier);
        // An infinite price must not get further, or it could be kept as the cheapest one to save
        // up for.
        if (DepartmentAtCap(department, level) || !std::isfinite(price)) continue;
        // The first affordable entry wins, even over a cheaper later one: with 100 in hand, trucks
        // at 150, engine at 80 and workers at 50, the engine is named.
        if (player.moneyAmount >= price)
            return BuyNow(texts.Get(DepartmentName(department)), price, texts);
        // Only unaffordable entries get here; on equal prices the earlier one stays.
        if (!cheapest || price < cheapestPrice) {
            cheapest = DepartmentName(department);
            cheapestPrice = price;
        }
    }
    if (!cheapest) return {texts.Get("The office is at its top levels"), ""};
    return SaveUp(texts.Get(cheapest), cheapestPrice, texts);
}

}  // namespace game
