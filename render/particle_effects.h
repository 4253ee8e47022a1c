#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"

namespace engine {
class ParticleEmitter;
}

namespace render {

// The bodies the renderer gives the engine's particle emitters: each Play or Emit of an
// emitter starts a short burst at its place in the world, in the renderer's own state.
// Under reduced motion only smoke still puffs.
class ParticleEffects {
  public:
    // One piece of a burst, ready to draw this frame.
    struct Piece {
        std::string kind;  // "coins", "packages", "confetti", "smoke"
        engine::ScreenRect rect;
        engine::Color color;
        float turn = 0;  // confetti: a quarter turn in 0..1, drawn as its aspect
    };

    // Starts the bursts of emitters that fired since the last frame and drops spent ones.
    void Update(engine::Engine& engine);
    // The pieces of every live burst at the engine's time, on the screen.
    std::vector<Piece> Pieces(const engine::Engine& engine) const;

  private:
    struct Seen {
        int plays = 0, emitted = 0;
        bool alive = false;
    };
    struct Burst {
        std::string kind;
        engine::Vec3 origin;  // world position
        double start = 0;
        uint32_t seed = 0;
    };
    std::unordered_map<const engine::ParticleEmitter*, Seen> seen_;
    std::vector<Burst> bursts_;
    uint32_t nextSeed_ = 1;
};

}  // namespace render
