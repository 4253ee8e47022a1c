#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/ad_card.h"
#include "platform/ad_mediation.h"

namespace platform {

// How the house-ad provider behaves; every value is a setting.
struct LocalAdSettings {
    double loadDelay = 2;      // seconds a load takes
    double fillRate = 1;       // chance, 0..1, that a finished load has an ad
    double adLength = 15;      // seconds of an ad's countdown; a reward comes at its end
    double closableAfter = 5;  // seconds before the close button appears
    // False: loads and countdowns move only when told (the headless driver's `ads` commands).
    bool timers = true;
    // The card closes itself when its countdown ends (while no close button is drawn).
    bool closeAtEnd = false;
    ConsentDialogState consent = ConsentDialogState::kDoesNotApply;
    uint32_t seed = 0;  // of the fill draws
};

// A local stand-in for the ad-mediation service that shows house ads for the game itself:
// loads finish after a delay and fill at a rate, a shown ad is a full-screen card with a
// countdown, a close button and a click area. A failed display is followed by the hidden
// notice, so the game's hold on ads and on sound is always released.
class LocalAdProvider : public AdMediation, public AdCard {
  public:
    explicit LocalAdProvider(const LocalAdSettings& settings);

    void SetMainThread(MainThreadQueue* queue) override { queue_ = queue; }
    void SetSdkKey(const std::string& key) override { sdkKeySet_ = !key.empty(); }
    void Initialize(bool hasUserConsent,
                    std::function<void(const AdMediationConfiguration&)> done) override;
    void SetHasUserConsent(bool consent) override { consent_ = consent; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, BannerColor color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void SetInterstitialCallbacks(InterstitialCallbacks callbacks) override;
    void LoadInterstitial(const std::string& adUnitId) override { Load(kInterstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override { Show(kInterstitial, adUnitId); }

    void SetRewardedCallbacks(RewardedCallbacks callbacks) override;
    void LoadRewarded(const std::string& adUnitId) override { Load(kRewarded, adUnitId); }
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId) override { Show(kRewarded, adUnitId); }

    void Close() override;
    void Click() override;
    std::optional<AdCardView> Card() const override;

    // Controls of the headless driver.
    // Loads in progress finish now, each filled at the fill rate.
    void FinishLoads();
    // Loads in progress fail now.
    void FailLoads();
    // Ready ads expire; the provider loads again (finishing on its timer or FinishLoads).
    void ExpireAds();
    void SetFillRate(double rate) { settings_.fillRate = rate; }
    // The next ad asked to show fails to display.
    void FailNextShow() { failNextShow_ = true; }
    // The countdown ends now (the reward, for a rewarded ad), then the card is closed.
    void WatchToEnd();

    bool Initialized() const { return initialized_; }
    bool SdkKeySet() const { return sdkKeySet_; }
    bool HasUserConsent() const { return consent_; }
    bool BannerCreated() const { return !bannerUnit_.empty(); }
    bool BannerShown() const { return bannerShown_; }
    BannerColor BannerBackground() const { return bannerColor_; }
    bool Loading(bool rewarded) const {
        return slots_[rewarded ? kRewarded : kInterstitial].loading;
    }
    bool Ready(bool rewarded) const { return slots_[rewarded ? kRewarded : kInterstitial].ready; }
    const LocalAdSettings& settings() const { return settings_; }

  private:
    enum Kind { kInterstitial = 0, kRewarded = 1 };
    struct Slot {
        std::string unit;
        bool loading = false;
        bool ready = false;
        uint64_t generation = 0;  // of the load in progress
    };
    struct ShownAd {
        Kind kind;
        std::string unit;
        double shownAt = 0;
        bool finished = false;
        uint64_t generation = 0;
    };

    void Load(Kind kind, const std::string& unit);
    void FinishLoad(Kind kind, bool fail);
    void Show(Kind kind, const std::string& unit);
    void FinishCountdown();
    double Elapsed() const;
    // Delivers a notice on the main thread.
    void Notify(const AdNotice& notice, const std::string& unit, double delay = 0);
    double Now() const { return queue_ ? queue_->Now() : 0; }

    LocalAdSettings settings_;
    MainThreadQueue* queue_ = nullptr;
    std::mt19937 random_;
    bool initialized_ = false;
    bool sdkKeySet_ = false;
    bool consent_ = false;
    bool failNextShow_ = false;
    std::string bannerUnit_;
    bool bannerShown_ = false;
    BannerColor bannerColor_;
    InterstitialCallbacks interstitial_;
    RewardedCallbacks rewarded_;
    Slot slots_[2];
    std::optional<ShownAd> shown_;
    uint64_t nextGeneration_ = 1;
};

}  // namespace platform
