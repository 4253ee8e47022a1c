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

    Ray ScreenPointToRay(Vec3 pixel) const;
    // The pixel where `world` appears; nothing when it lies behind the camera.
    std::optional<Vec3> WorldToScreenPoint(Vec3 world) const;
    static void Describe(FieldSet<Camera>& f);
};

}  // namespace engine
