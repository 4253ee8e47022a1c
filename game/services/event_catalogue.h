#pragma once
#include <cstdint>
#include <string>

#include "platform/analytics.h"

namespace game {

class Factory;
class PlayerData;

// The parameters of the game's analytics events, in the order the service expects them.
// Each sender passes the result to SendEvent; whether the shared set is added is the
// sender's second argument (every event here but "prestige_mode" and "reset_upgrade").

// "structure_upgrade": factory `f` has just been raised one level.
platform::EventParams StructureUpgradeParams(const PlayerData& player, const Factory& f);
// "manager" for a factory's manager that has just been raised one level.
platform::EventParams FactoryManagerParams(const PlayerData& player, const Factory& f);
// "manager" for the office manager that has just been raised one level.
platform::EventParams OfficeManagerParams(const PlayerData& player);
// "office_upgrade": `upgradeName` is "wrapping", "new_truck", "stock", "loaders", "workers",
// "truck_engine" or "vacuum"; `level` the department's level after the raise (trucks − 2).
platform::EventParams OfficeUpgradeParams(const std::string& upgradeName, int32_t level);
// "air_balloon": a balloon launched or tapped.
platform::EventParams AirBalloonParams(bool advertising, bool tapped);
// "return_bonus": the welcome-back reward `reward` collected plainly or through the video.
platform::EventParams ReturnBonusParams(bool throughVideo, double reward);
// "rate_us": the rating popup submitted with `stars` or closed (stars ignored).
platform::EventParams RateUsParams(bool submitted, int32_t stars, const std::string& reason);
// "video_ads_available", "video_ads_started" and "video_ads_watch".
platform::EventParams VideoAdsParams(bool rewarded, const std::string& placement,
                                     const std::string& result);

}  // namespace game
