#pragma once
#include <memory>

#include "engine/engine.h"
#include "render/feedback.h"
#include "render/node_motion.h"
#include "render/particle_effects.h"

namespace render {

// The renderer's own state between draws: the answer to paid deliveries, the particle bursts
// and the drawn motion of nodes. It moves at the end of each frame of the engine it follows,
// never at a draw, so that a picture depends on the game's run alone and not on how often it
// was drawn before (a slow machine draws less often than a fast one).
class Animations {
  public:
    // Starts afresh with `engine`, which from now on brings `animations` up to date at the end
    // of each of its frames, for as long as `animations` lives; looks at it once now.
    static void Follow(const std::shared_ptr<Animations>& animations, engine::Engine& engine);
    // The frames of `engine` move these animations (Follow was called for it, and nothing
    // has followed it since).
    bool Follows(const engine::Engine& engine) const;

    const Feedback& feedback() const { return feedback_; }
    const ParticleEffects& effects() const { return effects_; }
    const NodeMotion& motion() const { return motion_; }

  private:
    // What the followed engine calls after each frame.
    struct FrameHook {
        std::weak_ptr<Animations> animations;
        void operator()(engine::Engine& engine) const;
    };
    void Update(engine::Engine& engine);

    const engine::Engine* followed_ = nullptr;
    Feedback feedback_;
    ParticleEffects effects_;
    NodeMotion motion_;
};

}  // namespace render
