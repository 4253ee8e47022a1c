#include "render/quality.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace render {

RenderQuality LoadQuality(const std::string& contentDir) {
    RenderQuality quality;
    std::ifstream in(contentDir + "/settings.json");
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object() || !settings.contains("render")) return quality;
    const nlohmann::json& render = settings["render"];
    if (render.contains("shadows") && render["shadows"].is_boolean())
        quality.shadows = render["shadows"].get<bool>();
    if (render.contains("shadowMapSize") && render["shadowMapSize"].is_number_integer())
        quality.shadowMapSize = std::clamp(render["shadowMapSize"].get<int>(), 256, 4096);
    return quality;
}

}  // namespace render
