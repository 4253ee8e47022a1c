// The ad manager's start-up and its three formats: the consent, the services in order, the
// rewarded video, the interstitial and the banner loaded and shown.
#include "game/ads/sdk_manager.h"

#include "engine/engine.h"
#include "game/ads/ad_host.h"
#include "game/ads/scheduler_queue.h"
#include "game/production/location.h"
#include "game/progression/player_data.h"
#include "game/services/event_catalogue.h"
#include "game/services/services.h"
#include "game/single_instance.h"

namespace game {

namespace {
// Pause before a failed rewarded or interstitial load is requested again. Each failure schedules
// another try, with no limit on their number.
constexpr double kRetrySeconds = 3;
constexpr int kSessionTimeoutSeconds = 300;
}  // namespace

SDKManager* SDKManager::sdkManager = nullptr;

// The queue only stores the reference here, so nothing is called on this object before its
// construction ends. The hook asks for FixedUpdate.
SDKManager::SDKManager() : queue_(std::make_unique<SchedulerQueue>(*this)) {
    hooks = kFixedUpdate;
}

// Defined here because the header only declares SchedulerQueue, and destroying the unique_ptr
// needs the complete type.
SDKManager::~SDKManager() = default;

void SDKManager::Awake() {
    ads_ = &AdsOf(*this);
    // A second instance stops here, before it could replace the main-thread queue or the event
    // globals of the published one.
    if (!PublishOrRemove(*this, sdkManager)) return;
    ads_->SetMainThread(queue_.get());
    engine().Provide<EventGlobals>(this);
}

void SDKManager::OnDestroy() {
    // Only the published instance detaches the service; a duplicate on its way out must leave the
    // callbacks of the live one alone. Unpublish comes last because this test needs the pointer
    // still set.
    if (sdkManager == this) {
        // The service outlives the run (a restart): it must not call into this object.
        platform::AdMediation& ads = *ads_;
        ads.SetMainThread(nullptr);
        ads.SetRewardedCallbacks({});
        ads.SetInterstitialCallbacks({});
        engine().Provide<EventGlobals>(nullptr);
    }
    Unpublish(*this, sdkManager);
}

void SDKManager::Start() {
    if (sdkManager != this) return;
    // The consent is read before Initialize, which receives it, and is kept for OnInitialized to
    // decide on the popup.
    gdprAccepted_ = PlayerData::playerData->Saved().Bool("gdprAccepted");
    const platform::Deployment& deployment = DeploymentOf(*this);
    // The unit ids must be in place before Initialize, since its callback leads to the first
    // loads, which use them.
    interstitialAdUnitId = deployment.interstitialAdUnitId;
    rewardedAdUnitId = deployment.rewardedAdUnitId;
    bannerAdUnitId = deployment.bannerAdUnitId;
    platform::AdMediation& ads = *ads_;
    ads.SetSdkKey(deployment.sdkKey);
    ads.Initialize(gdprAccepted_, [this](const platform::AdMediationConfiguration& configuration) {
        OnInitialized(configuration);
    });
    adsType = kNone;
    adsTimer = 0;
}

void SDKManager::OnInitialized(const platform::AdMediationConfiguration& configuration) {
    // The popup opens only where the consent dialog applies, the scene has one, and the player has
    // not accepted before.
    if (configuration.consentDialogState == platform::ConsentDialogState::kApplies && termsPopup &&
        !gdprAccepted_)
        termsPopup->SetActive(true);
    const platform::Deployment& deployment = DeploymentOf(*this);
    AnalyticsOf(*this).Activate(deployment.analyticsKey, kSessionTimeoutSeconds);
    platform::Attribution& attribution = AttributionOf(*this);
    attribution.Initialize(deployment.attributionKey, "", this);
    attribution.Start();
    InitializeRewardedAds();
    InitializeInterstitialAds();
    InitializeBannerAds();
}

// The callbacks are registered before the first load, so that its result finds them in place.
void SDKManager::InitializeRewardedAds() {
    platform::RewardedCallbacks callbacks;
    callbacks.loaded = [this](const std::string&) {
        // No host is set outside the factory scene, and then a loaded video has nobody to tell.
        if (host) host->RewardedLoaded();
    };
    callbacks.loadFailed = [this](const std::string&) {
        // The retry is called by name, so the string must match the one registered in Describe;
        // renaming only one of them would break the retry.
        engine().scheduler.Invoke(*this, "LoadRewardedAd", kRetrySeconds);
    };
    callbacks.displayFailed = [this](const std::string&) { OnRewardedDisplayFailed(); };
    // Cleared as each video appears, so that a click on an earlier one is not counted for this
    // one.
    callbacks.displayed = [this](const std::string&) { RVclicked = false; };
    callbacks.clicked = [this](const std::string&) { OnRewardedClicked(); };
    callbacks.hidden = [this](const std::string&) { OnRewardedHidden(); };
    callbacks.rewardReceived = [this](const std::string&, const std::string&, int) {
        OnRewardReceived();
    };
    ads_->SetRewardedCallbacks(std::move(callbacks));
    LoadRewardedAd();
}

// Follows the rewarded set-up, with its own retry. Nothing happens on a load, because ShowAd
// decides when an interstitial is shown.
void SDKManager::InitializeInterstitialAds() {
    platform::InterstitialCallbacks callbacks;
    callbacks.loaded = [](const std::string&) {};
    callbacks.loadFailed = [this](const std::string&) {
        engine().scheduler.Invoke(*this, "LoadInterstitial", kRetrySeconds);
    };
    callbacks.displayFailed = [this](const std::string&) { OnInterstitialDisplayFailed(); };
    callbacks.hidden = [this](const std::string&) { OnInterstitialHidden(); };
    ads_->SetInterstitialCallbacks(std::move(callbacks));
    LoadInterstitial();
}

// Creates and colours the banner; ShowBanner and HideBanner, given the same unit id, then control
// when it is seen.
void SDKManager::InitializeBannerAds() {
    platform::AdMediation& ads = *ads_;
    ads.CreateBanner(bannerAdUnitId, platform::BannerPosition::kTopCenter);
    ads.SetBannerBackgroundColor(bannerAdUnitId, {1, 1, 1, 0});
}

void SDKManager::LoadInterstitial() {
    ads_->LoadInterstitial(interstitialAdUnitId);
}

void SDKManager::LoadRewardedAd() {
    ads_->LoadRewarded(rewardedAdUnitId);
}

void SDKManager::ShowBanner() {
    ads_->ShowBanner(bannerAdUnitId);
}

void SDKManager::HideBanner() {
    ads_->HideBanner(bannerAdUnitId);
}

bool SDKManager::IsRewardedReady() const {
    return ads_->IsRewardedReady(rewardedAdUnitId);
}

// Both holds follow the one flag, so a call with true needs a later call with false on every way
// out of the ad, including a failed display. Otherwise the game would stay silent and deaf to
// input.
void SDKManager::HoldForAd(bool showing) {
    engine().audioPaused = showing;
    engine().input.Block(showing);
}

void SDKManager::SendAdEvent(const std::string& name, bool rewarded, const std::string& placement,
                             const std::string& result) const {
    SendEvent(*this, name, VideoAdsParams(rewarded, placement, result), true);
}

// Registers the fields and methods under the names by which the engine finds them. The two load
// methods must stay listed for the retries to work, and termsPopup is optional because
// OnInitialized copes with its absence.
void SDKManager::Describe(engine::FieldSet<SDKManager>& f) {
    f.State("interstitialAdUnitId", &SDKManager::interstitialAdUnitId);
    f.State("rewardedAdUnitId", &SDKManager::rewardedAdUnitId);
    f.State("bannerAdUnitId", &SDKManager::bannerAdUnitId);
    f.State("adsType", &SDKManager::adsType);
    f.State("adsTimer", &SDKManager::adsTimer);
    f.State("RVfactoryID", &SDKManager::RVfactoryID);
    f.State("moneyRVAmount", &SDKManager::moneyRVAmount);
    f.State("RVstarted", &SDKManager::RVstarted);
    f.State("RVreceived", &SDKManager::RVreceived);
    f.State("RVclicked", &SDKManager::RVclicked);
    f.State("interStarted", &SDKManager::interStarted);
    f.State("mainController", &SDKManager::mainController);
    f.State("gameGUI", &SDKManager::gameGUI);
    f.Optional("termsPopup", &SDKManager::termsPopup);
    f.State("isRateUsOpen", &SDKManager::isRateUsOpen);
    f.State("noticeText", &SDKManager::noticeText);
    f.State("noticeSecondsLeft", &SDKManager::noticeSecondsLeft);
    f.Method("LoadInterstitial", &SDKManager::LoadInterstitial);
    f.Method("LoadRewardedAd", &SDKManager::LoadRewardedAd);
    f.Method("SpeedUpRV", &SDKManager::SpeedUpRV);
    f.Method("MoneyUpRV", &SDKManager::MoneyUpRV);
    f.Method("MoneyBtnRV", &SDKManager::MoneyBtnRV);
    f.Method("WelcomeRV", &SDKManager::WelcomeRV);
    f.Method("BalloonRV", &SDKManager::BalloonRV);
    f.Method("UpgradeShopManagerRV", &SDKManager::UpgradeShopManagerRV);
    f.Method("ShowAd", &SDKManager::ShowAd);
    f.Method("RefreshAdsTimer", &SDKManager::RefreshAdsTimer);
}

}  // namespace game
