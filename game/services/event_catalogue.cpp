#include "game/services/event_catalogue.h"

#include <algorithm>
#include <cmath>

#include "game/production/factory.h"
#include "game/progression/player_data.h"
#include "platform/number_format.h"

namespace game {

namespace {

std::string StructureName(const PlayerData& player, const std::string& title) {
    return platform::FormatD(player.currentLevel + 1, 2) + "_" + title;
}

std::string ManagerMultiplier(int32_t level) {
    return platform::FormatN(std::pow(1.2f, static_cast<float>(level - 1)), 2);
}

}  // namespace

platform::EventParams StructureUpgradeParams(const PlayerData& player, const Factory& f) {
    const auto& own = player.ownFactories;
    const auto& total = player.totalOwnFactories;
    auto slot = std::find(own.begin(), own.end(), f.factoryID);
    bool ownedAnywhere = std::find(total.begin(), total.end(), f.index) != total.end();
    platform::EventParams params;
    params.Set("structure_name", StructureName(player, f.title));
    params.Set("structure_number", std::to_string(f.factoryID + 1));
    params.Set("structure_count",
               slot != own.end() ? std::to_string(slot - own.begin() + 1) : std::string("n/a"));
    params.Set("structure_count_global",
               ownedAnywhere ? std::to_string(total.size()) : std::string("n/a"));
    params.Set("structure_level", player.FactoryLevel(f.factoryID));
    return params;
}

platform::EventParams FactoryManagerParams(const PlayerData& player, const Factory& f) {
    int32_t level = player.ManagerLevel(f.factoryID);
    platform::EventParams params;
    params.Set("structure_name", StructureName(player, f.title));
    params.Set("manager_level", level);
    params.Set("multiplier", ManagerMultiplier(level));
    params.Set("structure_level", std::to_string(player.FactoryLevel(f.factoryID)));
    return params;
}

platform::EventParams OfficeManagerParams(const PlayerData& player) {
    platform::EventParams params;
    params.Set("structure_name", StructureName(player, "Office"));
    params.Set("manager_level", player.shopManagerLevel);
    params.Set("multiplier", ManagerMultiplier(player.shopManagerLevel));
    params.Set("structure_level", std::string("n/a"));
    return params;
}

platform::EventParams OfficeUpgradeParams(const std::string& upgradeName, int32_t level) {
    platform::EventParams params;
    params.Set("upgrade_name", upgradeName);
    params.Set("upgrade_level", level);
    return params;
}

platform::EventParams AirBalloonParams(bool advertising, bool tapped) {
    platform::EventParams params;
    params.Set("balloon_type", std::string(advertising ? "advertising" : "regular"));
    params.Set("action_type", std::string(tapped ? "tap" : "appearance"));
    return params;
}

platform::EventParams ReturnBonusParams(bool throughVideo, double reward) {
    platform::EventParams params;
    params.Set("result", std::string(throughVideo ? "multiply" : "normal"));
    params.Set("multiply", std::string(throughVideo ? "5" : "1"));
    params.Set("value", platform::FormatF(reward, 0));
    return params;
}

platform::EventParams RateUsParams(bool submitted, int32_t stars, const std::string& reason) {
    platform::EventParams params;
    params.Set("rate_result", std::string(submitted ? "accept" : "decline"));
    params.Set("rating", submitted ? std::to_string(stars) : std::string("0"));
    params.Set("show_reason", reason);
    return params;
}

platform::EventParams VideoAdsParams(bool rewarded, const std::string& placement,
                                     const std::string& result) {
    platform::EventParams params;
    params.Set("ad_type", std::string(rewarded ? "rewarded" : "interstitial"));
    params.Set("placement", placement);
    params.Set("result", result);
    // The measured reachability replaces this when the shared set is added.
    params.Set("connection", std::string("true"));
    return params;
}

}  // namespace game
