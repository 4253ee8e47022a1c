#pragma once

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

class InputController;

// The ring around the building a finger holds, shown while the hold makes it work faster. It
// only shows what the input controller holds; its node carries a world canvas.
class HoldRing : public engine::Component {
  public:
    HoldRing() { hooks = kUpdate; }

    InputController* input = nullptr;
    engine::Node* ring = nullptr;  // drawn at this node's place, which follows the building
    float height = 2;              // above the building's base

    void Start() override;
    void Update(float dt) override;
    static void Describe(engine::FieldSet<HoldRing>& f);
};

}  // namespace game
