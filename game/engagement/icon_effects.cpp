#include "game/engagement/icon_effects.h"

#include "engine/engine.h"

namespace game {

void SelfRemovingIcon::Awake() {
    engine().scheduler.After(*this, kLifetime, [this] { engine().Destroy(node()); });
}

}  // namespace game
