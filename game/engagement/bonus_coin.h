#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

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

  private:
    // The turn of one step of `spinStep_` seconds: every step is as long as the last, so the
    // turn is worked out once, not with three sines and cosines a step.
    float spinStep_ = 0;
    engine::Quat spinTurn_;
};

}  // namespace game
