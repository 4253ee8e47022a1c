#pragma once

namespace game {

// The factory scene as the ad manager needs it while the scene runs: what its HUD shows and the
// rewards it pays. The level controller is this, and hands itself to the ad manager at start.
class AdHost {
  public:
    // An upgrade panel is open: the timed interstitial waits.
    virtual bool UpgradePanelOpen() const = 0;
    // A rewarded video has loaded: the welcome-back popup's video button, while it is open.
    virtual void RewardedLoaded() = 0;
    // The progress bar the HUD shows, 0..1: the city's while it is built, the goal's after.
    virtual float ShownProgress() const = 0;
    // Pays the reward of placement `adsType` (the free money is `moneyRVAmount`); false when the
    // reward was refused.
    virtual bool GrantReward(int adsType, double moneyRVAmount) = 0;
    // What the welcome-back popup pays.
    virtual double WelcomeReward() const = 0;

  protected:
    ~AdHost() = default;
};

}  // namespace game
