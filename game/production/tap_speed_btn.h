#pragma once
#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

// Shows the tap bonus and drains it, 0.1 per second; a run's end reports "speed_up".
class TapSpeedBtn : public engine::Component {
  public:
    TapSpeedBtn() { hooks = kFixedUpdate; }

    engine::Node* btnText = nullptr;
    engine::Node* valueText = nullptr;
    engine::Label* value = nullptr;
    engine::FillImage* bar = nullptr;

    void Start() override;
    void FixedUpdate(float dt) override;
    static void Describe(engine::FieldSet<TapSpeedBtn>& f);

  private:
    float prev = 0;
    float timeFromStart = 0;
    float maxValue = 0;
};

}  // namespace game
