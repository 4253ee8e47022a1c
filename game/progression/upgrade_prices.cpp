/*
 * Computes what upgrades cost and what they give, from a fixed rule per department and the levels
 * in the player's state. RuleOf supplies the rule for price, progress and cap, while LevelOf is
 * the one place that ties a department to its field. DepartmentLevelsOf copies those levels into
 * the array that OfficeValuesAt works from. Nothing here is cached, so a changed level counts from
 * the next call.
 */
#include "game/progression/upgrade_prices.h"

#include <cmath>

#include "game/progression/player_data.h"

namespace game {

namespace {
// RuleOf indexes this table by the enum's value, so the rows must stay in the order of Department.
constexpr std::array<DepartmentRule, kDepartmentCount> kRules = {{
    {5.0f, 1.25f, 0, 100, "wrapping"},
    {25.0f, 2.0f, 2, 50, "new_truck"},
    {10.0f, 1.25f, 0, 100, "stock"},
    {7.5f, 1.2f, 0, 100, "loaders"},
    {7.5f, 1.2f, 0, 100, "workers"},
    {10.0f, 1.3f, 0, 100, "truck_engine"},
    {15.0f, 1.25f, 0, 100, "vacuum"},
}};
}  // namespace

const DepartmentRule& RuleOf(Department department) {
    return kRules[static_cast<size_t>(department)];
}

// One switch for both the reading and the writing access.
template <class Player>
auto& LevelOf(Player& player, Department department) {
    // Every field returned must have the same type, as the return type is deduced once; a const
    // player yields a const reference.
    switch (department) {
        case Department::wrapping:
            return player.wrappingLevel;
        case Department::trucks:
            return player.shopTrucksAmount;
        case Department::stock:
            return player.stockLevel;
        case Department::loader:
            return player.loaderLevel;
        case Department::workers:
            return player.workersLevel;
        case Department::truckEngine:
            return player.truckEngineLevel;
        case Department::vacuum:
            break;
    }
    return player.vacuumPackagingLevel;
}

int32_t& DepartmentLevelRef(PlayerData& player, Department department) {
    return LevelOf(player, department);
}

int32_t DepartmentLevel(const PlayerData& player, Department department) {
    return LevelOf(player, department);
}

double DepartmentPrice(Department department, int32_t level, float priceMultiplier) {
    const DepartmentRule& rule = RuleOf(department);
    // Widened to 64 bits so that the subtraction cannot overflow for an extreme level. For trucks
    // at level 4 with a price factor of 1, bought is 2 and the price is 25 × 2² = 100.
    auto bought = static_cast<float>(static_cast<int64_t>(level) - rule.first);
    return static_cast<double>(rule.basePrice * std::pow(rule.growth, bought) * priceMultiplier);
}

float DepartmentProgress(Department department, int32_t level) {
    const DepartmentRule& rule = RuleOf(department);
    return static_cast<float>(static_cast<int64_t>(level) - rule.first) /
           static_cast<float>(rule.steps);
}

bool DepartmentAtCap(Department department, int32_t level) {
    const DepartmentRule& rule = RuleOf(department);
    // For trucks, which start at 2 and have 50 steps, the cap is reached at level 52.
    return static_cast<int64_t>(level) - rule.first >= rule.steps;
}

OfficeValues OfficeValuesAt(const DepartmentLevels& levels, int32_t managerLevel,
                            float basicPrice) {
    auto level = [&](Department d) { return static_cast<float>(levels[static_cast<size_t>(d)]); };
    // The manager's factor is 1 at level 1 and grows by 7% a level. It scales everything below
    // except the trucks' speed and the base 1 of their capacity.
    float a = std::pow(1.07f, static_cast<float>(managerLevel - 1));
    OfficeValues v{};
    v.truckCapacity = 1.0f + a * (level(Department::vacuum) * 0.25f);
    v.productionSpeed = a * (0.3f + level(Department::loader) * 0.04f);
    v.unloadingSpeed = a * (0.3f + level(Department::workers) * 0.04f);
    v.trucksSpeed = 4.0f + level(Department::truckEngine) * 0.2f;
    v.price = a * (basicPrice * std::pow(1.07f, level(Department::wrapping)));
    return v;
}

DepartmentLevels DepartmentLevelsOf(const PlayerData& player) {
    DepartmentLevels levels{};
    for (Department d : kDepartments) levels[static_cast<size_t>(d)] = DepartmentLevel(player, d);
    return levels;
}

float StockCapacityAt(int32_t stockLevel) {
    // Level 0 gives 10 and level 1 gives 11.2; the capacity stays fractional.
    return 10.0f * std::pow(1.12f, static_cast<float>(stockLevel));
}

double FactoryUpgradePrice(float basicUpgradePrice, int32_t level, float priceMultiplier) {
    // A basic price of 100 at level 2 with a factor of 1 costs about 196.
    return static_cast<double>(basicUpgradePrice * std::pow(1.4f, static_cast<float>(level)) *
                               priceMultiplier);
}

}  // namespace game
