#pragma once
#include "engine/component.h"
#include "engine/engine.h"
#include "platform/ad_mediation.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/clock.h"
#include "platform/deployment.h"
#include "platform/reachability.h"
#include "platform/save_store.h"

namespace game {

// The outside services as the game's objects reach them, handed to the engine at start.
inline platform::SaveStore& SaveStoreOf(const engine::Component& c) {
    return c.engine().Service<platform::SaveStore>();
}
inline platform::Analytics& AnalyticsOf(const engine::Component& c) {
    return c.engine().Service<platform::Analytics>();
}
inline platform::Clock& ClockOf(const engine::Component& c) {
    return c.engine().Service<platform::Clock>();
}
inline platform::AdMediation& AdsOf(const engine::Component& c) {
    return c.engine().Service<platform::AdMediation>();
}
inline platform::Attribution& AttributionOf(const engine::Component& c) {
    return c.engine().Service<platform::Attribution>();
}
inline const platform::Deployment& DeploymentOf(const engine::Component& c) {
    return c.engine().Service<platform::Deployment>();
}
inline const platform::Reachability& ReachabilityOf(const engine::Component& c) {
    return c.engine().Service<platform::Reachability>();
}

// Adds the shared parameters to an analytics event. The ad manager does, and hands itself to the
// engine as this while it runs.
class EventGlobals {
  public:
    virtual platform::EventParams& AddGlobalParams(platform::EventParams& params) const = 0;

  protected:
    ~EventGlobals() = default;
};

// Reports an event and flushes at once; with `globals` the shared parameters are added first,
// while the ad manager runs.
void SendEvent(const engine::Component& from, const std::string& name, platform::EventParams params,
               bool globals);

// The "technical" launch-funnel step.
void SendFunnelStep(const engine::Component& from, const std::string& step, bool firstStart);

}  // namespace game
