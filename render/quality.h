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

// What settings.json may ask for: a shadow map side is a power of two in this range.
inline constexpr int kSmallestShadowMapSize = 256;
inline constexpr int kLargestShadowMapSize = 4096;
inline constexpr double kLowestResolutionScale = 0.5;

// The quality from the "render" object of settings.json in the content folder (defaults where
// absent). A value of the wrong type or outside its range is a ContentError naming the file
// and the field, never clamped or ignored.
RenderQuality LoadQuality(const std::string& contentDir);

}  // namespace render
