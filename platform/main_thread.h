#pragma once
#include <functional>

namespace platform {

// Runs work on the game's main thread, between steps and frames: how the outside services
// deliver their notices.
class MainThreadQueue {
  public:
    virtual ~MainThreadQueue() = default;
    // Runs `task` once `seconds` of game time have passed (0: at the next chance).
    virtual void Post(double seconds, std::function<void()> task) = 0;
    // Game seconds now.
    virtual double Now() const = 0;
};

}  // namespace platform
