// The timed interstitial: due every three minutes of play, held back while a panel or a video
// is open.
#include "game/ads/sdk_manager.h"

#include "engine/engine.h"
#include "game/ads/ad_host.h"
#include "game/ads/interstitial_rule.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"

namespace game {

void SDKManager::FixedUpdate(float dt) {
    if (sdkManager != this) return;
    if (noticeSecondsLeft > 0) {
        noticeSecondsLeft -= dt;
        if (noticeSecondsLeft <= 0) noticeSecondsLeft = 0, noticeText.clear();
    }
    const PlayerData* player = PlayerData::playerData;
    if (!player || (player->currentLevel <= 0 && player->tutorialLevel < 4)) return;
    if (adsTimer < kInterstitialPeriod) interstitialTried_ = false;
    adsTimer += dt;
    if (adsTimer >= kInterstitialPeriod && host && !RVstarted && !host->UpgradePanelOpen())
        ShowAd();
}

void SDKManager::ShowAd() {
    if (adsTimer < kInterstitialPeriod) interstitialTried_ = false;
    const InterstitialRule* rule = engine().FindService<InterstitialRule>();
    if (adsTimer < kInterstitialPeriod || RVstarted || interStarted || isRateUsOpen ||
        (rule && rule->Holds(engine().panels)))
        return;
    // Tried on every step until one shows, but told once per due interstitial: a step's
    // report would pile up for as long as no ad can be filled.
    bool firstTry = !interstitialTried_;
    interstitialTried_ = true;
    if (firstTry) engine().log.Debug("Show inter ad");
    platform::AdMediation& ads = *ads_;
    if (!ads.IsInterstitialReady(interstitialAdUnitId)) {
        if (firstTry) SendAdEvent("video_ads_available", false, "each_3_min", "not_available");
        return;
    }
    ads.ShowInterstitial(interstitialAdUnitId);
    interStarted = true;
    SendAdEvent("video_ads_available", false, "each_3_min", "success");
    HoldForAd(true);
    adsTimer = 0;
    SendAdEvent("video_ads_started", false, "each_3_min", "start");
}

void SDKManager::OnInterstitialDisplayFailed() {
    interstitialDisplayFailed_ = true;
    LoadInterstitial();
}

void SDKManager::OnInterstitialHidden() {
    LoadInterstitial();
    adsTimer = 0;
    HoldForAd(false);
    interStarted = false;
    if (!interstitialDisplayFailed_) SendAdEvent("video_ads_watch", false, "each_3_min", "watched");
    interstitialDisplayFailed_ = false;
}
}  // namespace game
