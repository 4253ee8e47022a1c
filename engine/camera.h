#pragma once
#include <optional>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace engine {

// A perspective camera looking along its node's +z axis. Screen pixels have their origin at
// the top left.
class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    bool isMain = true;
    // The narrowest screen (width over height) that still shows the whole view across; on a
    // narrower one the view widens rather than cut off its sides. 0 keeps the vertical view.
    float fitAspect = 0;

    // The vertical field of view, in degrees, on a screen `aspect` wide for its height.
    float VerticalFieldOfView(float aspect) const;

    Ray ScreenPointToRay(Vec3 pixel) const;
    // The pixel where `world` appears; nothing when it lies behind the camera.
    std::optional<Vec3> WorldToScreenPoint(Vec3 world) const;
    static void Describe(FieldSet<Camera>& f);
};

}  // namespace engine
