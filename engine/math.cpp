#include "engine/math.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Quat AxisAngle(Vec3 axis, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    // No turn about this axis, as a truck's pitch and roll on a flat road: sin(±0) is ±0 and
    // cos(±0) is 1 exactly, so the library is not asked.
    if (half == 0) return {1, axis.x * half, axis.y * half, axis.z * half};
    float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}
}  // namespace

Quat Quat::FromEuler(Vec3 degrees) {
    return AxisAngle({0, 1, 0}, degrees.y) * AxisAngle({1, 0, 0}, degrees.x) *
           AxisAngle({0, 0, 1}, degrees.z);
}

Quat Quat::LookRotation(Vec3 direction) {
    Vec3 d = direction.Normalized();
    if (d.Length() == 0.0f) return {};
    float yaw = std::atan2(d.x, d.z) / kDegToRad;
    // A level direction, as along a road, has no pitch: asin(±0) is ±0 exactly.
    float up = d.y == 0 ? d.y : std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.y)));
    float pitch = -up / kDegToRad;
    return FromEuler({pitch, yaw, 0});
}

Vec3 Quat::ToEuler() const {
    // Inverse of FromEuler's y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
    float ex = std::asin(sinX);
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return {ex / kDegToRad, ey / kDegToRad, ez / kDegToRad};
}

// A shortcut for q * v * inverse(q) that holds only for unit quaternions.
Vec3 Quat::Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.Cross(v) * 2.0f;
    return v + t * w + u.Cross(t);
}

}  // namespace engine
