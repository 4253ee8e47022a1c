/*
 * Builds the analytics events for upgrades and hands them to SendEvent on behalf of the component
 * passed in. The senders read levels back from the PlayerData singleton, so they must be called
 * after the raise, or they would report the old level. Ids and positions that count from 0 inside
 * the game are reported from 1.
 */
#include "game/actions/upgrade_events.h"

#include <algorithm>
#include <cmath>

#include "game/production/factory.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "platform/number_format.h"

namespace game {

namespace {
std::string LocationPrefix() {
    return platform::FormatD(PlayerData::playerData->currentLevel + 1, 2) + "_";
}

// Each manager level multiplies by 1.2, starting from 1 at level 1: level 3 gives 1.2 squared,
// about 1.44. The text follows the device's culture, so its decimal sign can differ between
// devices.
std::string Multiplier(int32_t managerLevel) {
    return platform::FormatN(std::pow(1.2f, static_cast<float>(managerLevel - 1)), 2,
                             platform::DeviceCulture());
}

// Gives the place in the list, not the value: 7 in {4, 7} gives "2", and an absent value gives
// "n/a".
std::string PositionIn(const std::vector<int32_t>& list, int32_t value) {
    auto at = std::find(list.begin(), list.end(), value);
    return at == list.end() ? "n/a" : std::to_string(at - list.begin() + 1);
}
}  // namespace

void SendStructureUpgrade(const engine::Component& from, const Factory& factory) {
    const PlayerData& player = *PlayerData::playerData;
    const auto& total = player.totalOwnFactories;
    // The global list is searched by the factory's index, while the location's own list is
    // searched by factoryID; the two must not be mixed up.
    bool counted = std::find(total.begin(), total.end(), factory.index) != total.end();
    platform::EventParams params;
    params.Set("structure_name", LocationPrefix() + factory.title);
    params.Set("structure_number", std::to_string(factory.factoryID + 1));
    params.Set("structure_count", PositionIn(player.ownFactories, factory.factoryID));
    params.Set("structure_count_global", counted ? std::to_string(total.size()) : "n/a");
    params.Set("structure_level", int32_t{player.FactoryLevel(factory.factoryID)});
    SendEvent(from, "structure_upgrade", std::move(params), true);
}

void SendFactoryManager(const engine::Component& from, const Factory& factory) {
    const PlayerData& player = *PlayerData::playerData;
    int32_t level = player.ManagerLevel(factory.factoryID);
    platform::EventParams params;
    params.Set("structure_name", LocationPrefix() + factory.title);
    params.Set("manager_level", level);
    params.Set("multiplier", Multiplier(level));
    params.Set("structure_level", std::to_string(player.FactoryLevel(factory.factoryID)));
    SendEvent(from, "manager", std::move(params), true);
}

void SendShopManager(const engine::Component& from) {
    int32_t level = PlayerData::playerData->shopManagerLevel;
    platform::EventParams params;
    params.Set("structure_name", LocationPrefix() + "Office");
    params.Set("manager_level", level);
    params.Set("multiplier", Multiplier(level));
    params.Set("structure_level", std::string("n/a"));
    SendEvent(from, "manager", std::move(params), true);
}

void SendOfficeUpgrade(const engine::Component& from, Department department) {
    const DepartmentRule& rule = RuleOf(department);
    platform::EventParams params;
    params.Set("upgrade_name", std::string(rule.upgradeName));
    // Counted from the department's first level: with a first level of 1, level 4 is reported as
    // 3.
    params.Set("upgrade_level", DepartmentLevel(*PlayerData::playerData, department) - rule.first);
    SendEvent(from, "office_upgrade", std::move(params), true);
}

}  // namespace game
