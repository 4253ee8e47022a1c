#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

// A moment the game announces for whoever shows it, such as the renderer's feedback: what
// happened, where in the world, and a text to show with it. The game never reads one back.
struct Signal {
    uint64_t id = 0;   // counts up from 1 over a run
    double time = 0;   // the engine's time when it was sent
    std::string name;  // e.g. "paid"
    Vec3 position;     // in the world
    std::string text;  // e.g. the amount paid, as the game writes it
};

// The signals of the last moments, oldest first. Only the newest kKept are kept, so a run
// that nobody watches (headless) holds a bounded list.
class Signals {
  public:
    static constexpr size_t kKept = 64;

    explicit Signals(const double& clock) : clock_(clock) {}
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;
    // Sends a signal, stamped with the engine's time.
    void Send(const std::string& name, Vec3 position, const std::string& text = "");
    // The kept signals sent after the one numbered `id`, oldest first.
    std::vector<Signal> After(uint64_t id) const;
    // The number of the last signal sent; 0 before the first.
    uint64_t LastId() const { return next_ - 1; }

  private:
    const double& clock_;
    std::deque<Signal> kept_;
    uint64_t next_ = 1;
};

}  // namespace engine
