#pragma once
#include <cmath>

namespace engine {

// A point or direction in world space (y is up) or a pair of screen pixels (z unused).
struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(const Vec3&, const Vec3&) = default;
    float Dot(Vec3 b) const { return x * b.x + y * b.y + z * b.z; }
    Vec3 Cross(Vec3 b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    Vec3 Scaled(Vec3 b) const { return {x * b.x, y * b.y, z * b.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float length = Length();
        return length > 1e-12f ? *this * (1.0f / length) : Vec3{};
    }
};

// Moves `from` toward `to` by at most `maxDistance`, never past it.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance) {
    Vec3 delta = to - from;
    float distance = delta.Length();
    if (distance <= maxDistance || distance == 0.0f) return to;
    return from + delta * (maxDistance / distance);
}

// A rotation; built from Euler angles in degrees, applied z, then x, then y.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat FromEuler(Vec3 degrees);
    // The rotation that turns +z toward `direction` with +y kept up.
    static Quat LookRotation(Vec3 direction);
    Vec3 ToEuler() const;
    // Inline: a truck's every turn takes three of them.
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
    Vec3 Rotate(Vec3 v) const;
    Quat Inverse() const { return {w, -x, -y, -z}; }
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
