/*
 * Follows the building that the input controller reports as held and shows the ring over it,
 * polling every frame.
 */
#include "game/ui/hold_ring.h"

#include "engine/node.h"
#include "game/show.h"
#include "game/ui/input_controller.h"

namespace game {

void HoldRing::Start() {
    Show(ring, false);
}

void HoldRing::Update(float /*dt*/) {
    const engine::Node* held = input ? input->HeldBuilding() : nullptr;
    Show(ring, held != nullptr);
    // With nothing held the node keeps its last place, hidden ring and all.
    if (held) node().SetWorldPosition(held->WorldPosition() + engine::Vec3{0, height, 0});
}

void HoldRing::Describe(engine::FieldSet<HoldRing>& f) {
    f.Editor("input", &HoldRing::input);
    f.Editor("ring", &HoldRing::ring);
    f.Optional("height", &HoldRing::height);
}

}  // namespace game
