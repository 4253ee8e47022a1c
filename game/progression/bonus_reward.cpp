#include "game/progression/bonus_reward.h"

#include <cmath>
#include <limits>

namespace game {

double BonusReward(int32_t count, int32_t incomeMultiplier, int32_t prestige, int32_t base) {
    float growth = std::pow(1.15f, static_cast<float>(count));
    float scale = static_cast<float>(static_cast<int64_t>(incomeMultiplier) * prestige * base);
    float reward = growth * scale;
    // Past about 630 catches the growth leaves float's range; the reward stops growing there
    // instead of making the player's money infinite.
    return static_cast<double>(std::isfinite(reward) ? reward : std::numeric_limits<float>::max());
}

}  // namespace game
