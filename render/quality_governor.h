#pragma once
#include <deque>
#include <string>
#include <vector>

#include "render/quality.h"

namespace render {

// Lowers the world's drawing quality when frames run long and raises it again when they run
// well short: first the shadow map shrinks, then shadows go, then the world is drawn at a
// lower resolution, never below the last step. It judges a moving average of frame times
// over a few seconds, and after each change waits a full window before judging again, so one
// slow frame or the change itself does not make it swing. Raising asks for much shorter frames
// over a longer time than lowering, and a step that ran long again right after a raise stays
// out of reach from then on.
class QualityGovernor {
  public:
    static constexpr double kWindowSeconds = 3;      // the moving average's length
    static constexpr double kLowerAbove = 1.2;       // of the budget: lower past this
    static constexpr double kRaiseBelow = 0.6;       // of the budget: raise under this
    static constexpr double kRaiseWindowFactor = 3;  // raising waits this many windows

    // Starts at `start` (from the settings); the budget is one frame's share of a second.
    explicit QualityGovernor(const RenderQuality& start, double frameBudgetSeconds = 1.0 / 60);
    // Feeds the time the last frame took; true when the quality changed with it.
    bool AddFrame(double seconds);
    const RenderQuality& current() const { return steps_[step_]; }
    // How many steps below the starting quality it draws now.
    size_t Step() const { return step_; }
    // True when the quality is at its floor and can go no lower.
    bool AtFloor() const { return step_ + 1 == steps_.size(); }
    // The average frame time of the current window, in seconds (0 before any frame).
    double Average() const;

  private:
    std::vector<RenderQuality> steps_;  // from the starting quality down to the floor
    size_t step_ = 0;
    size_t ceiling_ = 0;   // raising stops here
    bool raised_ = false;  // the last change was a raise
    double budget_;
    std::deque<double> frames_;
    double windowTotal_ = 0;
    double sinceChange_ = 0;
};

// "shadows 2048, resolution 100%": a quality as the log and the dump write it.
std::string DescribeQuality(const RenderQuality& quality);

}  // namespace render
