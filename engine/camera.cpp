/*
 * Maps screen pixels to world rays and world points back to pixels. Both directions take the
 * current screen size from the engine and share one vertical angle, widened on narrow screens. A
 * point along a pixel's ray therefore projects back to that pixel.
 */
#include "engine/camera.h"

#include <cmath>

#include "engine/engine.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;

float TanHalfFov(float degrees) {
    return std::tan(degrees * kPi / 360.0f);
}

float AspectOf(const Engine& e) {
    return static_cast<float>(e.screenWidth) / static_cast<float>(e.screenHeight);
}
}  // namespace

float Camera::VerticalFieldOfView(float aspect) const {
    if (fitAspect <= 0 || aspect >= fitAspect || aspect <= 0) return fieldOfView;
    // Keeps the half-width tan(fov / 2) * aspect at its fitAspect value. With 60 degrees,
    // fitAspect 1 and aspect 0.5, the tangent doubles from 0.577 to 1.155, which gives about 98
    // degrees.
    return std::atan(TanHalfFov(fieldOfView) * fitAspect / aspect) * 360.0f / kPi;
}

Ray Camera::ScreenPointToRay(Vec3 pixel) const {
    const Engine& e = engine();
    float aspect = AspectOf(e);
    float ndcX = pixel.x / static_cast<float>(e.screenWidth) * 2.0f - 1.0f;
    float ndcY = 1.0f - pixel.y / static_cast<float>(e.screenHeight) * 2.0f;
    float t = TanHalfFov(VerticalFieldOfView(aspect));
    Vec3 local{ndcX * t * aspect, ndcY * t, 1.0f};
    return {node().WorldPosition(), node().WorldRotation().Rotate(local).Normalized()};
}

std::optional<Vec3> Camera::WorldToScreenPoint(Vec3 world) const {
    const Engine& e = engine();
    Vec3 local = node().WorldRotation().Inverse().Rotate(world - node().WorldPosition());
    // Both divisions below are by z, so a point level with the camera has no pixel either.
    if (local.z <= 1e-6f) return std::nullopt;
    float aspect = AspectOf(e);
    float t = TanHalfFov(VerticalFieldOfView(aspect));
    float ndcX = local.x / (local.z * t * aspect), ndcY = local.y / (local.z * t);
    return Vec3{(ndcX + 1.0f) * 0.5f * static_cast<float>(e.screenWidth),
                (1.0f - ndcY) * 0.5f * static_cast<float>(e.screenHeight), local.z};
}

void Camera::Describe(FieldSet<Camera>& f) {
    f.Editor("fieldOfView", &Camera::fieldOfView);
    f.Optional("isMain", &Camera::isMain);
    f.Optional("fitAspect", &Camera::fitAspect);
}

}  // namespace engine
