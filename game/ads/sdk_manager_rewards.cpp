// The rewarded videos: the seven placements, their reports and the one reward each video pays,
// which the factory scene grants.
#include "game/ads/sdk_manager.h"

#include "engine/engine.h"
#include "game/ads/ad_host.h"
#include "game/production/level.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/services/event_catalogue.h"
#include "game/services/services.h"

namespace game {

// Builds the placement name used in the ad events. The amounts and the shop manager's level are
// read at the moment of the call, so GameData or PlayerData must exist for those codes. The
// factoryID matters to kFactoryManager alone, where 3 gives "upgrade_manager_3". A code outside
// the cases, such as the kNone left after a video closes, gives the caller's fallback.
std::string SDKManager::Placement(int code, int factoryID, const char* unknown) const {
    switch (code) {
        case kSpeedUp:
            return "speed_up_" + std::to_string(GameData::gameData->speedUpAmount);
        case kMoneyUp:
            return "money_up_" + std::to_string(GameData::gameData->moneyUpAmount);
        case kMoneyButton:
            return "money_btn";
        case kBalloon:
            return "lucky_balloon";
        case kShopManager:
            return "upgrade_shop_manager_" +
                   std::to_string(PlayerData::playerData->shopManagerLevel);
        case kFactoryManager:
            return "upgrade_manager_" + std::to_string(factoryID);
        case kWelcome:
            return "offline_earning";
        default:
            return unknown;
    }
}

void SDKManager::StartRewarded(int code, int factoryID, void (SDKManager::*prepare)()) {
    // Clears the mark of the previous video; while it is set, OnRewardReceived pays nothing.
    RVreceived = false;
    platform::AdMediation& ads = *ads_;
    if (!ads.IsRewardedReady(rewardedAdUnitId)) {
        SendAdEvent("video_ads_available", true, Placement(code, factoryID, "unknown"),
                    "not_available");
        // With no video ready, adsType and RVfactoryID keep their values and the player sees a
        // notice, which FixedUpdate counts down and clears.
        RVstarted = false;
        noticeText = kNoVideo;
        noticeSecondsLeft = kNoticeSeconds;
        return;
    }
    // Stored before the video is shown, because the events below and the provider's callbacks read
    // the placement from these fields.
    adsType = code;
    RVfactoryID = factoryID;
    if (prepare) (this->*prepare)();
    // Released by HoldForAd(false) in OnRewardedHidden.
    HoldForAd(true);
    ads.ShowRewarded(rewardedAdUnitId);
    SendAdEvent("video_ads_available", true, Placement(adsType, RVfactoryID, "unknown"), "success");
    // Keeps the timed interstitial from showing until OnRewardedHidden clears it.
    RVstarted = true;
    SendAdEvent("video_ads_started", true, Placement(adsType, RVfactoryID, "unknown"), "start");
}

// Settles the sum before the video plays, so a change of price or income meanwhile does not alter
// the reward. OnRewardReceived later hands it to the host.
void SDKManager::FixMoneyAmount() {
    if (!mainController) return;
    moneyRVAmount =
        FreeMoneyAmount(*mainController->shop, mainController->currentLevel->incomeMultiplier,
                        GameData::gameData->moneyUp);
}

void SDKManager::SpeedUpRV() {
    StartRewarded(kSpeedUp, RVfactoryID, nullptr);
}
void SDKManager::MoneyUpRV() {
    StartRewarded(kMoneyUp, RVfactoryID, nullptr);
}
void SDKManager::MoneyBtnRV() {
    StartRewarded(kMoneyButton, RVfactoryID, &SDKManager::FixMoneyAmount);
}
void SDKManager::WelcomeRV() {
    StartRewarded(kWelcome, RVfactoryID, nullptr);
}
void SDKManager::BalloonRV() {
    StartRewarded(kBalloon, RVfactoryID, nullptr);
}
void SDKManager::UpgradeShopManagerRV() {
    StartRewarded(kShopManager, RVfactoryID, nullptr);
}
void SDKManager::UpgradeManagerRV(int _factoryID) {
    StartRewarded(kFactoryManager, _factoryID, nullptr);
}

// The flag lasts until OnRewardedHidden, which then does not report a video that failed to display
// as canceled.
void SDKManager::OnRewardedDisplayFailed() {
    rewardedDisplayFailed_ = true;
    LoadRewardedAd();
}

// Reports the first click of a video only. The flag also keeps OnRewardReceived from adding a
// "watched" report for the same video.
void SDKManager::OnRewardedClicked() {
    if (RVclicked) return;
    RVclicked = true;
    SendAdEvent("video_ads_watch", true, Placement(adsType, RVfactoryID, "unknown"), "clicked");
}

void SDKManager::OnRewardedHidden() {
    engine().log.Debug("RV Dismissed");
    if (RVstarted && !RVreceived && !rewardedDisplayFailed_)
        SendAdEvent("video_ads_watch", true, Placement(adsType, RVfactoryID, "unknown"),
                    "canceled");
    // Reset only after the report above, which still needs adsType to name the placement.
    RVstarted = false;
    adsType = kNone;
    RVclicked = false;
    rewardedDisplayFailed_ = false;
    HoldForAd(false);
    LoadRewardedAd();
}

void SDKManager::OnRewardReceived() {
    engine().log.Debug("RV received: " + std::to_string(adsType));
    // One reward per video shown, however often the provider says so.
    if (RVreceived) return;
    RVreceived = true;
    // A rewarded video also restarts the wait for the next interstitial.
    adsTimer = 0;
    if (!RVclicked)
        SendAdEvent("video_ads_watch", true, Placement(adsType, RVfactoryID, "Unknown"), "watched");
    // Every reward acts on the factory scene; a video cannot start anywhere else.
    bool granted = host && host->GrantReward(adsType, moneyRVAmount);
    // A true granted implies that host is set, so the host can be asked for the welcome sum here.
    if (granted && adsType == kWelcome)
        SendEvent(*this, "return_bonus", ReturnBonusParams(true, host->WelcomeReward()), true);
}

}  // namespace game
