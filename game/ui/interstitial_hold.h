#pragma once
#include "game/ads/interstitial_rule.h"

namespace engine {
class PanelStack;
}

namespace game {

// True while an open panel holds the interstitial back: every panel and popup on the stack
// does, but those the interstitial may cover (welcome-back, location complete, prestige, the
// final tutorial panels, the advertising balloon's offer, settings, consent and language) and
// toasts, which take no taps. The upgrade panels, the rating popup and any popup added later
// hold it back without further code.
bool PanelHoldsInterstitial(const engine::PanelStack& panels);

// The same rule as the ad manager asks it.
class PanelsHoldInterstitial final : public InterstitialRule {
  public:
    bool Holds(const engine::PanelStack& panels) const override {
        return PanelHoldsInterstitial(panels);
    }
};

}  // namespace game
