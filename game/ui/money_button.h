#pragma once
#include "engine/component.h"
#include "engine/field_set.h"

namespace game {

// The two debug buttons: add money, or add deliveries without any check.
class MoneyButton : public engine::Component {
  public:
    float money = 0;
    // Players never see the debug buttons: only a run with debug controls keeps them.
    void Awake() override;
    void AddMoney();
    void AddDeliveries();
    static void Describe(engine::FieldSet<MoneyButton>& f);
};

}  // namespace game
