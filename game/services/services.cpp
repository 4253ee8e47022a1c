/*
 * Reports analytics events through the engine's services, the launch-funnel step being one of
 * them.
 */
#include "game/services/services.h"

namespace game {

void SendEvent(const engine::Component& from, const std::string& name, platform::EventParams params,
               bool globals) {
    // FindService gives null when no EventGlobals is registered; the event then goes out with only
    // its own parameters.
    if (const EventGlobals* shared = globals ? from.engine().FindService<EventGlobals>() : nullptr)
        shared->AddGlobalParams(params);
    auto& analytics = AnalyticsOf(from);
    analytics.Report(name, params);
    analytics.Flush();
}

void SendFunnelStep(const engine::Component& from, const std::string& step, bool firstStart) {
    platform::EventParams params;
    params.Set("step_name", step);
    params.Set("first_start", int32_t{firstStart ? 1 : 0});
    SendEvent(from, "technical", std::move(params), false);
}

}  // namespace game
