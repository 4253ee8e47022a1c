#include "apps/cargotown/ads_commands.h"

#include <nlohmann/json.hpp>

#include "apps/cargotown/targets.h"

namespace driver {

namespace {

bool NeedsCard(const platform::LocalAdProvider& ads, const std::string& command,
               std::string& error) {
    if (ads.Card()) return true;
    error = "ads " + command + ": no ad on screen";
    return false;
}

}  // namespace

bool RunAdsCommand(Session& session, const std::vector<std::string>& args, std::string& error) {
    platform::LocalAdProvider& ads = session.ads();
    const std::string command = args.empty() ? "" : args[0];
    bool single = args.size() == 1;
    if (command == "ready" && single) {
        ads.FinishLoads();
    } else if (command == "unready" && single) {
        ads.ExpireAds();
    } else if (command == "fill" && args.size() == 2) {
        double rate = 0;
        if (!ParseDriverNumber(args[1], rate) || rate < 0 || rate > 1) {
            error = "ads fill expects a rate from 0 to 1";
            return false;
        }
        ads.SetFillRate(rate);
    } else if (command == "fail" && single) {
        ads.FailLoads();
    } else if (command == "failshow" && single) {
        ads.FailNextShow();
    } else if ((command == "reward" || command == "click" || command == "close") && single) {
        if (!NeedsCard(ads, command, error)) return false;
        if (command == "reward") ads.WatchToEnd();
        if (command == "click") ads.Click();
        if (command == "close") ads.Close();
    } else {
        error = "ads expects ready, unready, fill RATE, reward, click, close, fail or failshow";
        return false;
    }
    session.Steps(1);
    return true;
}

bool RunNetworkCommand(Session& session, const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
        error = "network expects on or off";
        return false;
    }
    session.reachability().Set(args[0] == "on");
    return true;
}

nlohmann::ordered_json DumpAds(const platform::LocalAdProvider& ads) {
    nlohmann::ordered_json out;
    out["initialized"] = ads.Initialized();
    out["hasUserConsent"] = ads.HasUserConsent();
    out["interstitialReady"] = ads.Ready(false);
    out["interstitialLoading"] = ads.Loading(false);
    out["rewardedReady"] = ads.Ready(true);
    out["rewardedLoading"] = ads.Loading(true);
    out["fillRate"] = ads.settings().fillRate;
    out["bannerShown"] = ads.BannerShown();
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
