#pragma once
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace engine {

// A flat picture of the interface's icon set (e.g. "icon_balloon") on a node: in the world
// it stands at the node's place facing the camera, `size` world units tall; on the screen
// (`screenSpace`) it lies over the interface with its centre at the node's x and y in
// reference pixels, `size` reference pixels tall. Tinted by `tint`, scaled by `scale`.
class Sprite : public Component {
  public:
    std::string asset;
    Color tint;
    float scale = 1;
    float size = 1;
    bool screenSpace = false;
    std::string motion;  // "sway": swings gently about its foot, as a balloon on a string
    static void Describe(FieldSet<Sprite>& f) {
        f.Editor("asset", &Sprite::asset);
        f.Optional("tint", &Sprite::tint);
        f.Optional("scale", &Sprite::scale);
        f.Optional("size", &Sprite::size);
        f.Optional("screenSpace", &Sprite::screenSpace);
        f.Optional("motion", &Sprite::motion);
    }
};

class Camera;

// Where a world sprite is drawn on the screen: a square as tall as `size` world units at its
// node's place, times its scale; empty when its place is behind the camera.
std::optional<ScreenRect> SpriteRect(const Sprite& sprite, const Camera& camera);

// Marks the label of a counter, such as the player's money: on the screen its number rolls
// up to each new value, and collected coins fly to `icon`. The label's text is untouched.
class Counter final : public Component {
  public:
    Node* icon = nullptr;
    static void Describe(FieldSet<Counter>& f) { f.Optional("icon", &Counter::icon); }
};

}  // namespace engine
