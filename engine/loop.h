#pragma once

namespace engine {

class Engine;

// Feeds wall-clock time into fixed steps for a real-time frontend: an accumulator, a clamp on
// long gaps (a return from the background) and a cap on catch-up steps per frame.
class Loop {
  public:
    explicit Loop(Engine& engine, double maxFrameSeconds = 0.25, int maxStepsPerFrame = 10)
        : engine_(engine), maxFrameSeconds_(maxFrameSeconds), maxStepsPerFrame_(maxStepsPerFrame) {}

    // Runs the fixed steps that `realSeconds` of wall time call for, then one frame; returns
    // the number of steps run.
    int Advance(double realSeconds);

  private:
    Engine& engine_;
    double maxFrameSeconds_;
    int maxStepsPerFrame_;
    double accumulator_ = 0;
};

}  // namespace engine
