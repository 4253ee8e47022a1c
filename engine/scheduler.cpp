/*
 * Holds delayed routines in a map sorted by due time, then by a rising id, so Run can take them
 * from the front.
 */
#include "engine/scheduler.h"

#include "engine/component_registry.h"

namespace engine {

void Scheduler::After(Component& owner, double seconds, std::function<void()> routine) {
    entries_.emplace(std::make_pair(now_ + seconds, nextId_++), Entry{&owner, std::move(routine)});
}

// The method is looked up now, so an unknown name is reported at once and not when the delay ends.
bool Scheduler::Invoke(Component& owner, const std::string& method, double seconds) {
    const MethodInfo* info = owner.type() ? owner.type()->FindMethod(method) : nullptr;
    if (!info) return false;
    After(owner, seconds, [info, &owner] { info->call(owner); });
    return true;
}

void Scheduler::CancelAll(const Component& owner) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.owner == &owner ? entries_.erase(it) : std::next(it);
}

void Scheduler::Run(double now) {
    now_ = now;
    while (!entries_.empty() && entries_.begin()->first.first <= now) {
        auto routine = std::move(entries_.begin()->second.routine);
        // Removed before it runs, so the routine is free to schedule or cancel entries. One it
        // adds with no delay still runs in this same loop.
        entries_.erase(entries_.begin());
        routine();
    }
}

}  // namespace engine
