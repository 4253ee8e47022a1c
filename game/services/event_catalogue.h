#pragma once
#include <cstdint>
#include <string>

#include "platform/analytics.h"

namespace game {

// The parameters of analytics events sent from more than one place or by features that
// build on the ad manager, in the order the service expects them. Each sender passes the
// result to SendEvent with the shared set.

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
