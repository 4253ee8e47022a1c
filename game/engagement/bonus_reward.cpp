/*
 * Multiplies three integer factors and grows the product by 15 percent per count, so count 2 gives
 * 1.3225 times the product.
 */
#include "game/engagement/bonus_reward.h"

#include <cmath>

namespace game {

double BonusReward(int32_t count, int32_t incomeMultiplier, int32_t prestige, int32_t base) {
    float growth = std::pow(1.15f, static_cast<float>(count));
    float scale = static_cast<float>(incomeMultiplier * prestige * base);
    return static_cast<double>(growth * scale);
}

}  // namespace game
