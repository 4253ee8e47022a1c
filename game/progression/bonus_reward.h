#pragma once
#include <cstdint>

namespace game {

// The bases of the reward formula.
constexpr int32_t kBalloonBase = 25;
constexpr int32_t kRVBalloonBase = 500;
constexpr int32_t kCoinBase = 30;

// The pay of the `count`-th balloon or coin of a location: 1.15^count times
// incomeMultiplier × prestige × base, all in single precision, widened at the end.
double BonusReward(int32_t count, int32_t incomeMultiplier, int32_t prestige, int32_t base);

}  // namespace game
