/*
 * Builds the parameter sets for balloon, return bonus, rating and video ad events, turning the
 * callers' flags into the fixed words used in the reports. The functions keep no state and send
 * nothing themselves; SDKManager, for one, hands the result straight to SendEvent.
 */
#include "game/services/event_catalogue.h"

#include "platform/number_format.h"

namespace game {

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
    // Sent as text without decimals, like the multiplier above, so neither is a numeric parameter.
    params.Set("value", platform::FormatF(reward, 0));
    return params;
}

platform::EventParams RateUsParams(bool submitted, int32_t stars, const std::string& reason) {
    platform::EventParams params;
    params.Set("rate_result", std::string(submitted ? "accept" : "decline"));
    // A closed popup reports 0 whatever stars holds, which keeps it apart from a submitted rating.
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
