#pragma once
#include <string>

namespace render {

// How much the world drawing may cost: shadows on or off, the shadow map's side in texels,
// and the share of the screen's resolution the world is drawn at (the interface keeps the
// full one).
struct RenderQuality {
    bool shadows = true;
    int shadowMapSize = 2048;
    float resolutionScale = 1;
    bool operator==(const RenderQuality&) const = default;
};

// The quality from the "render" object of settings.json in the content folder (defaults where
// absent); a size outside 256..4096 and a resolution scale outside 0.5..1 are clamped.
RenderQuality LoadQuality(const std::string& contentDir);

}  // namespace render
