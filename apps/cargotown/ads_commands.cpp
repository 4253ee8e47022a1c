/*
 * Carries out parsed `ads` commands on the session's local ad provider and reports that provider's
 * state as JSON. Loading, fill and show-failure actions go straight through, while reward, click
 * and close first need a card on screen. An accepted action is followed by one step of the
 * session, so a dump taken next shows the state after that step.
 */
#include "apps/cargotown/ads_commands.h"

#include <nlohmann/json.hpp>

namespace driver {

namespace {

// Writes `error` only on refusal, naming the action: "ads close: no ad on screen".
bool NeedsCard(const platform::LocalAdProvider& ads, const char* action, std::string& error) {
    if (ads.Card()) return true;
    error = std::string("ads ") + action + ": no ad on screen";
    return false;
}

}  // namespace

bool RunAdsCommand(Session& session, const Command& command, std::string& error) {
    platform::LocalAdProvider& ads = session.ads();
    switch (command.ads) {
        case AdsAction::kReady:
            ads.FinishLoads();
            break;
        case AdsAction::kUnready:
            ads.ExpireAds();
            break;
        case AdsAction::kFill:
            ads.SetFillRate(command.fillRate);
            break;
        case AdsAction::kFail:
            ads.FailLoads();
            break;
        case AdsAction::kFailShow:
            ads.FailNextShow();
            break;
        case AdsAction::kReward:
            // A refusal returns before the step at the end, so a failed command does not advance
            // the session.
            if (!NeedsCard(ads, "reward", error)) return false;
            ads.WatchToEnd();
            break;
        case AdsAction::kClick:
            if (!NeedsCard(ads, "click", error)) return false;
            ads.Click();
            break;
        case AdsAction::kClose:
            if (!NeedsCard(ads, "close", error)) return false;
            ads.Close();
            break;
    }
    session.Steps(1);
    return true;
}

nlohmann::ordered_json DumpAds(const platform::LocalAdProvider& ads) {
    // The ordered type keeps keys in insertion order, so moving these lines changes the dump's
    // text.
    nlohmann::ordered_json out;
    out["initialized"] = ads.Initialized();
    out["hasUserConsent"] = ads.HasUserConsent();
    // The flag selects the kind of ad: false for interstitial, true for rewarded.
    out["interstitialReady"] = ads.Ready(false);
    out["interstitialLoading"] = ads.Loading(false);
    out["rewardedReady"] = ads.Ready(true);
    out["rewardedLoading"] = ads.Loading(true);
    out["fillRate"] = ads.settings().fillRate;
    out["bannerShown"] = ads.BannerShown();
    // Stays JSON null without an ad on screen, so the "card" key is present either way.
    nlohmann::ordered_json card = nullptr;
    if (auto shown = ads.Card()) {
        card = nlohmann::ordered_json::object();
        card["type"] = shown->rewarded ? "rewarded" : "interstitial";
        card["secondsLeft"] = shown->secondsLeft;
        card["mayClose"] = shown->mayClose;
        card["finished"] = shown->finished;
    }
    out["card"] = card;
    return out;
}

}  // namespace driver
