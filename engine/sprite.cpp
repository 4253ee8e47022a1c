/*
 * Projects a sprite's centre and a point half its size along the camera's up axis, so that twice
 * their pixel distance gives its height however the camera is tilted.
 */
#include "engine/sprite.h"

#include "engine/camera.h"
#include "engine/node.h"

namespace engine {

std::optional<ScreenRect> SpriteRect(const Sprite& sprite, const Camera& camera) {
    Vec3 at = sprite.node().WorldPosition();
    Vec3 up = camera.node().WorldRotation().Rotate({0, 1, 0});
    auto middle = camera.WorldToScreenPoint(at);
    auto top = camera.WorldToScreenPoint(at + up * (sprite.size * 0.5f));
    if (!middle || !top) return std::nullopt;
    // Points 40 pixels apart at scale 1.5 give a square 120 pixels tall.
    float height = 2 * (*middle - *top).Length() * sprite.scale;
    return ScreenRect{middle->x - height * 0.5f, middle->y - height * 0.5f, height, height};
}

}  // namespace engine
