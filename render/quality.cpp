/*
 * Reads the starting render quality from the content folder's settings, replacing a default only
 * where a value of the expected type is present.
 */
#include "render/quality.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace render {

RenderQuality LoadQuality(const std::string& contentDir) {
    RenderQuality quality;
    std::ifstream in(contentDir + "/settings.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which is not an
    // object, so the defaults are returned.
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object() || !settings.contains("render")) return quality;
    const nlohmann::json& render = settings["render"];
    if (render.contains("shadows") && render["shadows"].is_boolean())
        quality.shadows = render["shadows"].get<bool>();
    if (render.contains("shadowMapSize") && render["shadowMapSize"].is_number_integer())
        quality.shadowMapSize = std::clamp(render["shadowMapSize"].get<int>(), 256, 4096);
    if (render.contains("resolutionScale") && render["resolutionScale"].is_number())
        quality.resolutionScale = std::clamp(render["resolutionScale"].get<float>(), 0.5f, 1.0f);
    return quality;
}

}  // namespace render
