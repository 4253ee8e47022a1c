#pragma once
#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

// One department row of the office panel: its effect, its progress, its price and button.
class ShopParam : public engine::Component {
  public:
    engine::Label* gain = nullptr;
    engine::FillImage* progressMask = nullptr;
    engine::Button* upgradeBtn = nullptr;
    engine::Label* upgradePrice = nullptr;

    // Fills the row; a percent effect reads "+15%", a number "14.0".
    void SetParam(double _gain, bool isPercent, float progress, double _upgradePrice,
                  bool isActive);

    static void Describe(engine::FieldSet<ShopParam>& f);
};

}  // namespace game
