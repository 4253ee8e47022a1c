#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seeded random source. Integer ranges exclude the upper bound; float ranges
// include it.
class Random {
  public:
    explicit Random(uint32_t seed = 0) : generator_(seed) {}
    // A whole number in [min, max); min when the range is empty.
    int Range(int min, int max);
    // A number in [min, max].
    float Range(float min, float max);

  private:
    std::mt19937 generator_;
};

}  // namespace engine
