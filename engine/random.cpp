/*
 * Draws numbers within a range from the seeded generator; each call uses up one value, so the
 * order of calls affects the results.
 */
#include "engine/random.h"

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Taken in 64 bits, as max - min can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(generator_() % span));
}

float Random::Range(float min, float max) {
    // Divides by the generator's largest value, so unit can reach exactly 1.
    double unit = static_cast<double>(generator_()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace engine
