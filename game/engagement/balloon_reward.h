#pragma once
#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

// The floating amount over a caught balloon or coin; it removes itself after a second.
class BalloonReward : public engine::Component {
  public:
    static constexpr double kLifetime = 1.0;

    engine::Label* amountText = nullptr;

    void Awake() override;
    // Writes the amount as price text behind the money sprite.
    void SetAmount(double _amount);
    static void Describe(engine::FieldSet<BalloonReward>& f);
};

}  // namespace game
