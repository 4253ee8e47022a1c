#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/field_set.h"

namespace game {

class Location;

// A bonus coin spinning over a built house; tapped, it pays and frees its house.
class BonusCoin : public engine::Component {
  public:
    BonusCoin() { hooks = kFixedUpdate; }

    static constexpr float kSpin = 50;  // degrees per second about the vertical axis

    Location* mainController = nullptr;
    engine::Node* coinObject = nullptr;
    engine::Prefab coinReward;
    engine::Prefab particles;
    int32_t houseIndex = -1;  // the house slot this coin sits over

    // A tap: the effect, the amount label with the pay, and it is gone.
    void Catch();
    void FixedUpdate(float dt) override;
    static void Describe(engine::FieldSet<BonusCoin>& f);
};

}  // namespace game
