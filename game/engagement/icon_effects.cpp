/*
 * Removes short-lived icons on a timer and starts the burst of an effect, if the effect has an
 * emitter.
 */
#include "game/engagement/icon_effects.h"

#include "engine/effects.h"
#include "engine/engine.h"

namespace game {

void SelfRemovingIcon::Awake() {
    engine().scheduler.After(*this, kLifetime, [this] { engine().Destroy(node()); });
}

void PlayBurst(engine::Node* effect) {
    if (auto* emitter = effect->GetComponent<engine::ParticleEmitter>()) emitter->Play();
}

}  // namespace game
