#include "engine/loop.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

int Loop::Advance(double realSeconds) {
    double frame = std::clamp(realSeconds, 0.0, maxFrameSeconds_);
    accumulator_ += frame;
    int steps = 0;
    while (accumulator_ >= engine_.stepLength && steps < maxStepsPerFrame_) {
        engine_.FixedStep();
        accumulator_ -= engine_.stepLength;
        ++steps;
    }
    // Time the cap could not run is dropped rather than owed to later frames.
    if (steps == maxStepsPerFrame_)
        accumulator_ = std::min(accumulator_, static_cast<double>(engine_.stepLength));
    engine_.Frame(static_cast<float>(frame));
    return steps;
}

}  // namespace engine
