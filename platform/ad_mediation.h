#pragma once
#include <functional>
#include <string>

#include "platform/main_thread.h"

namespace platform {

// Whether consent rules apply to this user, as the service reports it.
enum class ConsentDialogState { kUnknown = 0, kApplies = 1, kDoesNotApply = 2 };

// What the service tells the game when its initialisation has completed.
struct AdMediationConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::kUnknown;
};

enum class BannerPosition { kTopCenter, kBottomCenter };

struct BannerColor {
    float r = 1, g = 1, b = 1, a = 1;
};

// Notices of one ad kind; each receives the ad-unit id it concerns.
using AdNotice = std::function<void(const std::string& adUnitId)>;

struct InterstitialCallbacks {
    AdNotice loaded, loadFailed, displayFailed, hidden;
};

struct RewardedCallbacks {
    AdNotice loaded, loadFailed, displayFailed, displayed, clicked, hidden;
    // The service's reward label and amount come along; the game decides its own reward.
    std::function<void(const std::string& adUnitId, const std::string& label, int amount)>
        rewardReceived;
};

// The ad-mediation service client: a banner, interstitial and rewarded advertisements.
// Every notice arrives on the main thread through the queue it is given.
class AdMediation {
  public:
    virtual ~AdMediation() = default;
    // Where notices are delivered; null drops them (no game to receive them).
    virtual void SetMainThread(MainThreadQueue* queue) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the service; `done` receives its configuration once.
    virtual void Initialize(bool hasUserConsent,
                            std::function<void(const AdMediationConfiguration&)> done) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, BannerColor color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void SetInterstitialCallbacks(InterstitialCallbacks callbacks) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void SetRewardedCallbacks(RewardedCallbacks callbacks) = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId) = 0;
};

}  // namespace platform
