// The shared parameters every analytics event of the game may carry.
#include "game/ads/sdk_manager.h"

#include "game/ads/ad_host.h"
#include "game/production/level.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "platform/number_format.h"

namespace game {

// Writes into the caller's own object and returns the same reference, so a call can be chained.
// The connection state needs no game in progress and is therefore sent even when the guard below
// ends the method early.
platform::EventParams& SDKManager::AddGlobalParams(platform::EventParams& _RVEvent) const {
    _RVEvent.Set("connection", std::string(ReachabilityOf(*this).IsReachable() ? "true" : "false"));
    if (!mainController || !host || !PlayerData::playerData) return _RVEvent;
    const PlayerData& player = *PlayerData::playerData;
    const platform::Clock& clock = ClockOf(*this);
    // Locations are reported counting from one: a currentLevel of 0 gives location 1, both in the
    // name and in the level.
    int32_t location = player.currentLevel + 1;
    _RVEvent.Insert("location_name",
                    platform::FormatD(location, 2) + "_" + mainController->currentLevel->title);
    _RVEvent.Insert("location_level", location);
    _RVEvent.Insert("client_time", clock.Now().ToClientTime());
    _RVEvent.Insert("client_uxtimestamp", int64_t{clock.UnixSeconds(clock.Now())});
    _RVEvent.Insert("payer", int32_t{0});
    _RVEvent.Insert("hard_balance", int32_t{0});
    _RVEvent.Insert("soft_balance", platform::FormatF(player.moneyAmount, 0));
    const Shop& shop = *mainController->shop;
    // One full truckload at the current price and money bonus: price 2.5, capacity 4 and moneyUp 2
    // give 20.
    double earnings =
        shop.price * static_cast<double>(shop.truckCapacity) * GameData::gameData->moneyUp;
    _RVEvent.Insert("earnings", platform::FormatF(earnings, 0));
    bool construction = mainController->isConstruction;
    // The shown progress is a fraction and is sent as a percentage, so 0.25 becomes 25.
    _RVEvent.Insert("progress", platform::FormatF(host->ShownProgress() * 100.0f, 0));
    _RVEvent.Insert("factory", int32_t{construction ? 0 : 1});
    return _RVEvent;
}

}  // namespace game
