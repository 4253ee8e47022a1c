/*
 * Ties one Animations object to one engine's frames through a hook that holds it weakly, so the
 * engine does not keep it alive.
 */
#include "render/animations.h"

namespace render {

void Animations::Follow(const std::shared_ptr<Animations>& animations, engine::Engine& engine) {
    Animations& a = *animations;
    a.feedback_ = {};
    a.effects_ = {};
    a.motion_ = {};
    a.followed_ = &engine;
    engine.afterFrame = FrameHook{animations};
    a.Update(engine);
}

bool Animations::Follows(const engine::Engine& engine) const {
    const auto* hook = engine.afterFrame.target<FrameHook>();
    // Fails if another callable has replaced the hook, if these animations follow another engine,
    // or if the hook belongs to other animations.
    return hook && followed_ == &engine && hook->animations.lock().get() == this;
}

void Animations::FrameHook::operator()(engine::Engine& engine) const {
    // Animations that moved on to another engine leave this one's frames alone.
    if (auto live = animations.lock(); live && live->followed_ == &engine) live->Update(engine);
}

void Animations::Update(engine::Engine& engine) {
    effects_.Update(engine);
    feedback_.Update(engine);
    motion_.Update(engine);
}

}  // namespace render
