#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/field_set.h"
#include "game/scene_links.h"
#include "game/services/services.h"
#include "platform/ad_mediation.h"
#include "platform/analytics.h"
#include "platform/attribution.h"

namespace engine {
class Node;
}

namespace game {

class AdHost;
class GameGUI;
class Location;
class SchedulerQueue;

// The game's one front for the analytics, attribution and ad-mediation services: starts them
// in order, counts down to the timed interstitial and runs the seven rewarded placements.
class SDKManager : public engine::Component,
                   public platform::AttributionReceiver,
                   public EventGlobals {
  public:
    static SDKManager* sdkManager;

    // The rewarded placements by code; -1 while none is in progress.
    enum AdsType {
        kNone = -1,
        kSpeedUp = 1,
        kMoneyUp = 2,
        kMoneyButton = 3,
        kBalloon = 4,
        kShopManager = 5,
        kFactoryManager = 6,
        kWelcome = 7,
    };
    // The interstitial is due after this many seconds.
    static constexpr float kInterstitialPeriod = 180;
    // Seconds the "no video right now" notice stays.
    static constexpr float kNoticeSeconds = 2.5f;

    SDKManager();
    ~SDKManager() override;

    std::string interstitialAdUnitId, rewardedAdUnitId, bannerAdUnitId;
    int adsType = kNone;
    float adsTimer = 0;  // seconds toward the next interstitial
    int RVfactoryID = 0;
    double moneyRVAmount = 0;  // fixed when the free-money video is requested
    bool RVstarted = false;    // a rewarded video has been shown and not yet hidden
    bool RVreceived = false;   // its reward has been granted
    bool RVclicked = false;
    bool interStarted = false;  // the interstitial has been shown and not yet hidden
    // The factory scene's controller and HUD while it runs, and the controller as the ads' host.
    Location* mainController = nullptr;
    GameGUI* gameGUI = nullptr;
    AdHost* host = nullptr;
    engine::Node* termsPopup = nullptr;  // the consent popup of the first scene
    bool isRateUsOpen = false;
    // The answer to a rewarded button when no video is ready; empty when none shows.
    std::string noticeText;
    float noticeSecondsLeft = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;

    // Rewarded advertisements, one starter per placement: each shows a video when one is
    // ready and grants the placement's reward when it pays out.
    void SpeedUpRV();
    void MoneyUpRV();
    void MoneyBtnRV();
    void WelcomeRV();
    void BalloonRV();
    void UpgradeShopManagerRV();
    void UpgradeManagerRV(int _factoryID);
    // A rewarded advertisement is ready to be shown.
    bool IsRewardedReady() const;
    // The banner shows while an upgrade panel is open.
    void ShowBanner();
    void HideBanner();
    // Shows the interstitial when one is due and nothing holds it back. A due one is tried
    // on every call until it shows; "not_available" and the log line come on the first try.
    void ShowAd();
    void RefreshAdsTimer() { adsTimer = 0; }
    // Requests of the next interstitial and rewarded video (also called by name, 3 s after a
    // failed load).
    void LoadInterstitial();
    void LoadRewardedAd();

    // Adds the eleven shared parameters. Outside the factory scene only "connection" can be
    // measured; the rest need the scene's links.
    platform::EventParams& AddGlobalParams(platform::EventParams& _RVEvent) const override;

    // Attribution notices.
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

    static void Describe(engine::FieldSet<SDKManager>& f);

  private:
    void OnInitialized(const platform::AdMediationConfiguration& configuration);
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    // The shared start of the seven placements; `prepare` fixes the placement's own state.
    void StartRewarded(int code, int factoryID, void (SDKManager::*prepare)());
    void FixMoneyAmount();
    // The placement name of `code`, or `unknown` for a code outside the seven.
    std::string Placement(int code, int factoryID, const char* unknown) const;
    void SendAdEvent(const std::string& name, bool rewarded, const std::string& placement,
                     const std::string& result) const;
    // While a full-screen ad shows, the sound holds and input reaches nothing beneath it.
    void HoldForAd(bool showing);

    void OnRewardedDisplayFailed();
    void OnRewardedClicked();
    void OnRewardedHidden();
    void OnRewardReceived();
    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();

    std::unique_ptr<SchedulerQueue> queue_;
    // The ad service, found once at Awake: a due interstitial asks it on every step.
    platform::AdMediation* ads_ = nullptr;
    bool gdprAccepted_ = false;  // the consent flag read at start-up
    // A failed display is followed by its hidden notice; nothing was watched or canceled.
    bool rewardedDisplayFailed_ = false;
    bool interstitialDisplayFailed_ = false;
    // The due interstitial has been tried at least once.
    bool interstitialTried_ = false;
};

}  // namespace game
