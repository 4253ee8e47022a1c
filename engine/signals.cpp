/*
 * Numbers and stamps each signal, and drops the oldest beyond kKept, so a reader that falls far
 * behind misses some.
 */
#include "engine/signals.h"

namespace engine {

void Signals::Send(const std::string& name, Vec3 position, const std::string& text) {
    kept_.push_back({next_++, clock_, name, position, text});
    if (kept_.size() > kKept) kept_.pop_front();
}

// Ids start at 1, so passing 0 returns everything still kept.
std::vector<Signal> Signals::After(uint64_t id) const {
    std::vector<Signal> newer;
    for (const Signal& signal : kept_)
        if (signal.id > id) newer.push_back(signal);
    return newer;
}

}  // namespace engine
