#pragma once

namespace engine {
class PanelStack;
}

namespace game {

// Whether the open panels hold the timed interstitial back. The views know their panels; the
// game hands their rule to the engine for the ad manager.
class InterstitialRule {
  public:
    virtual bool Holds(const engine::PanelStack& panels) const = 0;

  protected:
    ~InterstitialRule() = default;
};

}  // namespace game
