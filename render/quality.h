#pragma once
#include <string>

namespace render {

// How much the world drawing may cost: shadows on or off and the shadow map's side in texels.
struct RenderQuality {
    bool shadows = true;
    int shadowMapSize = 2048;
};

// The quality from the "render" object of settings.json in the content folder (defaults where
// absent); a size outside 256..4096 is clamped.
RenderQuality LoadQuality(const std::string& contentDir);

}  // namespace render
