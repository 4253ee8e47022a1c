#include "game/progression/save_progress.h"

#include "game/progression/player_data.h"
#include "game/progression/save_keys.h"

namespace game {

bool HoldsProgress(const std::vector<std::pair<std::string, platform::SaveValue>>& values) {
    for (const auto& [key, value] : values) {
        const auto* number = std::get_if<int32_t>(&value);
        const auto* money = std::get_if<double>(&value);
        const auto* list = std::get_if<std::vector<int32_t>>(&value);
        if (key == keys::kMoneyAmount && money && *money != StartingMoney(0)) return true;
        if (key == keys::kPrestige && number && *number != 1) return true;
        if ((key == keys::kCurrentLevel || key == keys::kTutorialLevel || key == keys::kCityLevel ||
             key == keys::kDeliveriesAmount) &&
            number && *number != 0)
            return true;
        if ((key == keys::kOwnFactories || key == keys::kTotalOwnFactories) && list &&
            !list->empty())
            return true;
    }
    return false;
}

}  // namespace game
