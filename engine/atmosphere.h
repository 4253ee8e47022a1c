#pragma once
#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace engine {

// The light and air of a place: the sky (the background and the light from above), the warm
// bounce from the ground, and the haze that the far ground fades into between two distances
// from the camera.
class Atmosphere : public Component {
  public:
    Color sky{0.62f, 0.83f, 0.94f, 1};
    Color bounce{0.78f, 0.69f, 0.44f, 1};
    Color haze{0.75f, 0.88f, 0.96f, 1};
    float hazeStart = 70;
    float hazeEnd = 160;
    static void Describe(FieldSet<Atmosphere>& f) {
        f.Optional("sky", &Atmosphere::sky);
        f.Optional("bounce", &Atmosphere::bounce);
        f.Optional("haze", &Atmosphere::haze);
        f.Optional("hazeStart", &Atmosphere::hazeStart);
        f.Optional("hazeEnd", &Atmosphere::hazeEnd);
    }
};

}  // namespace engine
