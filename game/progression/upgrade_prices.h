#pragma once
#include <array>
#include <cstdint>

namespace game {

class PlayerData;

// The office's seven departments, in the order the office panel lists them.
enum class Department { wrapping, trucks, stock, loader, workers, truckEngine, vacuum };
inline constexpr int kDepartmentCount = 7;
inline constexpr std::array<Department, kDepartmentCount> kDepartments = {
    Department::wrapping, Department::trucks,      Department::stock, Department::loader,
    Department::workers,  Department::truckEngine, Department::vacuum};

// How one department grows: its price is base × growth^(level − first) × the location's price
// factor, and its button goes once `level − first` reaches `steps`.
struct DepartmentRule {
    float basePrice;
    float growth;
    int32_t first;            // the level a new save starts at
    int32_t steps;            // levels that can be bought
    const char* upgradeName;  // as the analytics event names it
};
const DepartmentRule& RuleOf(Department department);

// The department's level as the player's state holds it, and a writable reference to it.
int32_t DepartmentLevel(const PlayerData& player, Department department);
int32_t& DepartmentLevelRef(PlayerData& player, Department department);

// The price of the department's next level, in single precision widened to double.
double DepartmentPrice(Department department, int32_t level, float priceMultiplier);
// The share of the department's levels bought, 0..1 in single precision (above 1 past the cap).
float DepartmentProgress(Department department, int32_t level);
// The department's button is hidden from this level on.
bool DepartmentAtCap(Department department, int32_t level);

// The price of a factory's next level: basicUpgradePrice × 1.4^level × the price factor.
double FactoryUpgradePrice(float basicUpgradePrice, int32_t level, float priceMultiplier);

// The office's working values for its department levels (indexed by Department), its
// manager's level and its basic delivery price, in single precision.
using DepartmentLevels = std::array<int32_t, kDepartmentCount>;
struct OfficeValues {
    float truckCapacity, productionSpeed, unloadingSpeed, trucksSpeed, price;
};
OfficeValues OfficeValuesAt(const DepartmentLevels& levels, int32_t managerLevel, float basicPrice);
DepartmentLevels DepartmentLevelsOf(const PlayerData& player);
// 10 × 1.12^stockLevel.
float StockCapacityAt(int32_t stockLevel);

// The office manager's last level.
inline constexpr int32_t kShopManagerMaxLevel = 50;

}  // namespace game
