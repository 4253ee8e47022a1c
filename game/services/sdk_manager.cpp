/*
 * Runs the game's ads and the analytics and attribution services that start with them, as a single
 * published object. Start hands over the consent and the ad unit ids; once the ad service is
 * initialized, OnInitialized starts the other services, registers the ad callbacks and requests
 * the first ads. From then on an interstitial is tried from FixedUpdate when its timer is due, and
 * a rewarded video when one of the RV methods is called. The callbacks carry each ad through to
 * its end, where sound and input are released and the next ad is loaded. adsType and the RV flags
 * tell them which reward is in progress.
 */
#include "game/services/sdk_manager.h"

#include "engine/engine.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/progression/level.h"
#include "game/progression/main_controller.h"
#include "game/progression/player_actions.h"
#include "game/progression/player_data.h"
#include "game/services/event_catalogue.h"
#include "game/services/scheduler_queue.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/single_instance.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/interstitial_hold.h"
#include "game/ui/shop_upgrade_panel.h"
#include "platform/number_format.h"

namespace game {

namespace {
// The wait before another load after a failed one, for both kinds of ad.
constexpr double kRetrySeconds = 3;
constexpr int kSessionTimeoutSeconds = 300;
const char* const kNoVideoNotice = "No video right now";
}  // namespace

SDKManager* SDKManager::sdkManager = nullptr;

SDKManager::SDKManager() : queue_(std::make_unique<SchedulerQueue>(*this)) {
    hooks = kFixedUpdate;
}

// Destroying queue_ needs the whole SchedulerQueue type, which is included here.
SDKManager::~SDKManager() = default;

void SDKManager::Awake() {
    ads_ = &AdsOf(*this);
    // Only the object that gets published hands its queue to the ad service; a duplicate must not
    // replace the queue of the first.
    if (PublishOrRemove(*this, sdkManager)) ads_->SetMainThread(queue_.get());
}

void SDKManager::OnDestroy() {
    // Must be tested before Unpublish below, and keeps a duplicate's destruction from clearing the
    // callbacks of the published object.
    if (sdkManager == this) {
        // The service outlives the run (a restart): it must not call into this object.
        platform::AdMediation& ads = *ads_;
        ads.SetMainThread(nullptr);
        ads.SetRewardedCallbacks({});
        ads.SetInterstitialCallbacks({});
    }
    Unpublish(*this, sdkManager);
}

void SDKManager::Start() {
    if (sdkManager != this) return;
    // PlayerData must already be published by now: the pointer is used without a check.
    gdprAccepted_ = PlayerData::playerData->Saved().Bool("gdprAccepted");
    const platform::Deployment& deployment = DeploymentOf(*this);
    // The ids are copied before Initialize because OnInitialized, run from its callback, loads ads
    // by them.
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
    // The terms are shown only where the consent dialog applies, the scene has a popup and the
    // player has not accepted yet.
    if (configuration.consentDialogState == platform::ConsentDialogState::kApplies && termsPopup &&
        !gdprAccepted_)
        termsPopup->SetActive(true);
    const platform::Deployment& deployment = DeploymentOf(*this);
    AnalyticsOf(*this).Activate(deployment.analyticsKey, kSessionTimeoutSeconds);
    platform::Attribution& attribution = AttributionOf(*this);
    // Passing this makes the object the listener whose onConversionData and onAppOpenAttribution
    // methods are called back.
    attribution.Initialize(deployment.attributionKey, "", this);
    attribution.Start();
    InitializeRewardedAds();
    InitializeInterstitialAds();
    InitializeBannerAds();
}

void SDKManager::InitializeRewardedAds() {
    platform::RewardedCallbacks callbacks;
    callbacks.loaded = [this](const std::string&) {
        if (gameGUI) gameGUI->ActivateWelcomeRV();
    };
    callbacks.loadFailed = [this](const std::string&) {
        // The scheduler is given the method by name, the text Describe registers it under. A load
        // that fails again comes back here, so the retries go on until one succeeds.
        engine().scheduler.Invoke(*this, "LoadRewardedAd", kRetrySeconds);
    };
    callbacks.displayFailed = [this](const std::string&) { OnRewardedDisplayFailed(); };
    callbacks.displayed = [this](const std::string&) { RVclicked = false; };
    callbacks.clicked = [this](const std::string&) { OnRewardedClicked(); };
    callbacks.hidden = [this](const std::string&) { OnRewardedHidden(); };
    callbacks.rewardReceived = [this](const std::string&, const std::string&, int) {
        OnRewardReceived();
    };
    // The callbacks are set before the first load so that its outcome is not missed.
    ads_->SetRewardedCallbacks(std::move(callbacks));
    LoadRewardedAd();
}

void SDKManager::InitializeInterstitialAds() {
    platform::InterstitialCallbacks callbacks;
    // Nothing to do on load: ShowAd asks whether an ad is ready when one is due.
    callbacks.loaded = [](const std::string&) {};
    callbacks.loadFailed = [this](const std::string&) {
        engine().scheduler.Invoke(*this, "LoadInterstitial", kRetrySeconds);
    };
    callbacks.displayFailed = [this](const std::string&) { OnInterstitialDisplayFailed(); };
    callbacks.hidden = [this](const std::string&) { OnInterstitialHidden(); };
    ads_->SetInterstitialCallbacks(std::move(callbacks));
    LoadInterstitial();
}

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

// Both kinds of ad pass true when they are shown and false from their hidden handler. The state is
// a plain switch, not a count.
void SDKManager::HoldForAd(bool showing) {
    engine().audioPaused = showing;
    engine().input.Block(showing);
}

platform::EventParams& SDKManager::AddGlobalParams(platform::EventParams& _RVEvent) const {
    // The connection is added even without a scene. The remaining parameters need the controller,
    // the interface and the player, so an event sent earlier carries only this one.
    _RVEvent.Set("connection", std::string(ReachabilityOf(*this).IsReachable() ? "true" : "false"));
    if (!mainController || !gameGUI || !PlayerData::playerData) return _RVEvent;
    const PlayerData& player = *PlayerData::playerData;
    const platform::Clock& clock = ClockOf(*this);
    // currentLevel counts from 0 and the events count from 1: the first location is sent as 1.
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
    double earnings =
        shop.price * static_cast<double>(shop.truckCapacity) * GameData::gameData->moneyUp;
    _RVEvent.Insert("earnings", platform::FormatF(earnings, 0));
    // During construction the progress is that of the city's bar and "factory" is 0; otherwise it
    // is the production bar's and "factory" is 1. A fill of 0.25 is sent as 25.
    bool construction = mainController->isConstruction;
    float fill = construction ? gameGUI->cityProgressBar->fillAmount
                              : gameGUI->productionProgressBar->fillAmount;
    _RVEvent.Insert("progress", platform::FormatF(fill * 100.0f, 0));
    _RVEvent.Insert("factory", int32_t{construction ? 0 : 1});
    return _RVEvent;
}

void SDKManager::SendAdEvent(const std::string& name, bool rewarded, const std::string& placement,
                             const std::string& result) const {
    SendEvent(*this, name, VideoAdsParams(rewarded, placement, result), true);
}

// Names the place a video was offered, for the events. Some names end in an amount or level read
// at the moment of the call, so the same code can give another name later. A code without a case,
// such as kNone, gives the caller's `unknown` text.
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

// ---- the interstitial ----------------------------------------------------------------

void SDKManager::FixedUpdate(float dt) {
    if (sdkManager != this) return;
    if (noticeSecondsLeft > 0) {
        noticeSecondsLeft -= dt;
        // Text and time end together, so no notice is left without time to run.
        if (noticeSecondsLeft <= 0) noticeSecondsLeft = 0, noticeText.clear();
    }
    const PlayerData* player = PlayerData::playerData;
    // In the first location the ad timer stands still until the tutorial reaches step 4; in later
    // locations it runs whatever the step.
    if (!player || (player->currentLevel <= 0 && player->tutorialLevel < 4)) return;
    if (adsTimer < kInterstitialPeriod) interstitialTried_ = false;
    adsTimer += dt;
    // An open factory or office panel delays the ad but not the timer, so an overdue interstitial
    // is tried on the first step after the panel closes.
    if (adsTimer >= kInterstitialPeriod && gameGUI && !RVstarted && !gameGUI->isFactoryOpen &&
        !gameGUI->isShopOpen)
        ShowAd();
}

void SDKManager::ShowAd() {
    if (adsTimer < kInterstitialPeriod) interstitialTried_ = false;
    // The time and the running video are tested again because ShowAd is also registered by name in
    // Describe and can be reached without FixedUpdate.
    if (adsTimer < kInterstitialPeriod || RVstarted || interStarted || isRateUsOpen ||
        PanelHoldsInterstitial(engine().panels))
        return;
    // Tried on every step until one shows, but told once per due interstitial: a step's
    // report would pile up for as long as no ad can be filled.
    bool firstTry = !interstitialTried_;
    interstitialTried_ = true;
    if (firstTry) engine().log.Debug("Show inter ad");
    platform::AdMediation& ads = *ads_;
    // When no ad is ready the timer is left past its period, so the next step tries again.
    // interstitialTried_ keeps those repeats out of the log and the events.
    if (!ads.IsInterstitialReady(interstitialAdUnitId)) {
        if (firstTry) SendAdEvent("video_ads_available", false, "each_3_min", "not_available");
        return;
    }
    ads.ShowInterstitial(interstitialAdUnitId);
    interStarted = true;
    SendAdEvent("video_ads_available", false, "each_3_min", "success");
    HoldForAd(true);
    // Restarts the wait, and with it lets the next due interstitial be reported again.
    adsTimer = 0;
    SendAdEvent("video_ads_started", false, "each_3_min", "start");
}

void SDKManager::OnInterstitialDisplayFailed() {
    // Remembered for OnInterstitialHidden, which then sends no "watched" event for an ad that
    // never appeared.
    interstitialDisplayFailed_ = true;
    LoadInterstitial();
}

void SDKManager::OnInterstitialHidden() {
    LoadInterstitial();
    // Reset again on closing, so the full period counts from the end of the ad and not from its
    // start.
    adsTimer = 0;
    HoldForAd(false);
    interStarted = false;
    if (!interstitialDisplayFailed_) SendAdEvent("video_ads_watch", false, "each_3_min", "watched");
    interstitialDisplayFailed_ = false;
}

// ---- rewarded videos -----------------------------------------------------------------

void SDKManager::StartRewarded(int code, int factoryID, void (SDKManager::*prepare)()) {
    // Cleared for each attempt, since OnRewardReceived ignores a reward while it is set.
    RVreceived = false;
    platform::AdMediation& ads = *ads_;
    if (!ads.IsRewardedReady(rewardedAdUnitId)) {
        // The arguments are used here, not the members: adsType and RVfactoryID are set only once
        // a video is going to be shown.
        SendAdEvent("video_ads_available", true, Placement(code, factoryID, "unknown"),
                    "not_available");
        RVstarted = false;
        noticeText = kNoVideoNotice;
        noticeSecondsLeft = kNoticeSeconds;
        return;
    }
    adsType = code;
    RVfactoryID = factoryID;
    // Runs after the readiness check and before the video, so the amount is the one in force when
    // the player started it, whatever changes until the reward arrives.
    if (prepare) (this->*prepare)();
    HoldForAd(true);
    ads.ShowRewarded(rewardedAdUnitId);
    SendAdEvent("video_ads_available", true, Placement(adsType, RVfactoryID, "unknown"), "success");
    RVstarted = true;
    SendAdEvent("video_ads_started", true, Placement(adsType, RVfactoryID, "unknown"), "start");
}

void SDKManager::FixMoneyAmount() {
    // Without a controller the previous amount stays, but GrantReward refuses every reward in that
    // case.
    if (!mainController) return;
    const Shop& shop = *mainController->shop;
    // With a price of 2, an income multiplier of 1, 3 trucks of capacity 4 and moneyUp 1, the
    // amount is 2 × 3 × 4 × 50 = 1200.
    moneyRVAmount = shop.price * mainController->currentLevel->incomeMultiplier *
                    static_cast<double>(shop.trucksAmount) *
                    static_cast<double>(shop.truckCapacity) * GameData::gameData->moneyUp * 50.0;
}

void SDKManager::SpeedUpRV() {
    // Passing RVfactoryID back in leaves it as it was; only UpgradeManagerRV sets another factory.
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

void SDKManager::OnRewardedDisplayFailed() {
    // Keeps OnRewardedHidden from counting the video as canceled by the player.
    rewardedDisplayFailed_ = true;
    LoadRewardedAd();
}

void SDKManager::OnRewardedClicked() {
    // One "clicked" event per video, however many taps. The flag also suppresses the "watched"
    // event in OnRewardReceived.
    if (RVclicked) return;
    RVclicked = true;
    SendAdEvent("video_ads_watch", true, Placement(adsType, RVfactoryID, "unknown"), "clicked");
}

void SDKManager::OnRewardedHidden() {
    engine().log.Debug("RV Dismissed");
    // Canceled means that the video was started, did not fail to display and brought no reward.
    // The event must go out before adsType is reset below, as its placement is named from it.
    if (RVstarted && !RVreceived && !rewardedDisplayFailed_)
        SendAdEvent("video_ads_watch", true, Placement(adsType, RVfactoryID, "unknown"),
                    "canceled");
    RVstarted = false;
    adsType = kNone;
    RVclicked = false;
    rewardedDisplayFailed_ = false;
    HoldForAd(false);
    LoadRewardedAd();
}

// Relies on adsType still naming the reward, so it has to run before OnRewardedHidden resets it to
// kNone; with kNone nothing is granted.
void SDKManager::OnRewardReceived() {
    engine().log.Debug("RV received: " + std::to_string(adsType));
    // One reward per video shown, however often the provider says so.
    if (RVreceived) return;
    RVreceived = true;
    // A rewarded video also restarts the interstitial's wait, so the two do not follow each other
    // closely.
    adsTimer = 0;
    // Sent before the reward is granted, so a placement that ends in a manager's level carries the
    // level the video was offered at.
    if (!RVclicked)
        SendAdEvent("video_ads_watch", true, Placement(adsType, RVfactoryID, "Unknown"), "watched");
    // GrantReward comes first in the condition because it must run for every type; only a welcome
    // reward that was really given sends the event. It returns true only with gameGUI set, which
    // the next line dereferences.
    if (GrantReward() && adsType == kWelcome)
        SendEvent(*this, "return_bonus", ReturnBonusParams(true, gameGUI->returnReward), true);
}

bool SDKManager::GrantReward() {
    // Every reward acts on the factory scene; a video cannot start anywhere else.
    if (!mainController || !gameGUI) return false;
    // Starts as refused, so an unknown code or a manager reward without an open factory panel
    // counts as not granted.
    actions::Refusal refusal = actions::Refusal::kLocked;
    switch (adsType) {
        case kSpeedUp:
            refusal = actions::SpeedUp();
            break;
        case kMoneyUp:
            refusal = actions::MoneyUp();
            break;
        case kMoneyButton:
            refusal = actions::GiveMoney(moneyRVAmount);
            break;
        case kBalloon:
            refusal = mainController->BalloonRewarded();
            break;
        case kShopManager:
            refusal = actions::RaiseOfficeManager();
            break;
        case kFactoryManager:
            // The manager raised is that of the factory shown in the panel now; RVfactoryID serves
            // only to name the placement in the events.
            if (gameGUI->factoryPanel && gameGUI->factoryPanel->factory)
                refusal = actions::RaiseFactoryManager(*gameGUI->factoryPanel->factory);
            break;
        case kWelcome:
            refusal = actions::CollectWelcome(5);
            break;
        default:
            break;
    }
    return refusal == actions::Refusal::kNone;
}

// ---- attribution ---------------------------------------------------------------------

void SDKManager::onConversionDataSuccess(const std::string& conversionData) {
    // Both success callbacks write the raw data to the attribution log before it is parsed; the
    // failure callbacks only log.
    platform::Attribution& attribution = AttributionOf(*this);
    attribution.Log("onConversionDataSuccess " + conversionData);
    attribution.ParseCallback(conversionData);
}

void SDKManager::onConversionDataFail(const std::string& error) {
    AttributionOf(*this).Log("onConversionDataFail " + error);
}

void SDKManager::onAppOpenAttribution(const std::string& attributionData) {
    platform::Attribution& attribution = AttributionOf(*this);
    attribution.Log("onAppOpenAttribution " + attributionData);
    attribution.ParseCallback(attributionData);
}

void SDKManager::onAppOpenAttributionFailure(const std::string& error) {
    AttributionOf(*this).Log("onAppOpenAttributionFailure " + error);
}

// Registers fields and methods under text names. The names of LoadInterstitial and LoadRewardedAd
// are also spelled out in the retry calls, so they must be changed in both places together.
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
