#pragma once
#include "engine/math.h"

namespace render {

// Warm sun about 50 degrees high from the west-south-west, so shadows fall to the right. The
// world and the icons drawn from its models share it.
inline const engine::Vec3 kSunDirection = engine::Vec3{-0.6f, 0.92f, -0.25f}.Normalized();
inline const engine::Vec3 kSunColor{1.0f, 0.95f, 0.84f};

}  // namespace render
