#include "game/ui/shop_param.h"

#include <cmath>

#include "game/progression/game_helper.h"
#include "platform/number_format.h"

namespace game {

void ShopParam::SetParam(double _gain, bool isPercent, float progress, double _upgradePrice,
                         bool isActive) {
    // A loss (a manager of level 0) keeps its own minus sign alone.
    const char* sign = std::round(_gain) < 0 ? "" : "+";
    if (gain)
        gain->text =
            // Appended, not "+" + text: GCC 12 at -O3 warns falsely (-Wrestrict) about that copy.
            isPercent ? std::string(sign).append(platform::FormatN(_gain, 0)).append("%")
                      : platform::FormatN(_gain, 1);
    if (progressMask) progressMask->fillAmount = progress;
    if (upgradePrice)
        upgradePrice->text =
            "<sprite index=0> " + GameHelper::gameHelper->PriceFormat(_upgradePrice);
    if (upgradeBtn) upgradeBtn->interactable = isActive;
}

void ShopParam::Describe(engine::FieldSet<ShopParam>& f) {
    f.Editor("gain", &ShopParam::gain);
    f.Editor("progressMask", &ShopParam::progressMask);
    f.Editor("upgradeBtn", &ShopParam::upgradeBtn);
    f.Editor("upgradePrice", &ShopParam::upgradePrice);
}

}  // namespace game
