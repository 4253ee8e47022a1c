/*
 * Loads the settings and has QualityReader turn their "render" object into a RenderQuality. The
 * constructor checks the field names, Read then checks the values, and the first problem throws
 * with the file and the JSON path. Absent fields keep the defaults of RenderQuality.
 */
#include "render/quality.h"

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/content_error.h"
#include "engine/resources.h"

namespace render {

namespace {

using nlohmann::json;

// Reads the "render" object field by field, refusing what its schema does not allow.
class QualityReader {
  public:
    // Unknown names are refused so that a misspelt setting fails loudly instead of leaving its
    // default in force.
    QualityReader(std::string file, const json& render) : file_(std::move(file)), render_(render) {
        if (!render_.is_object()) Fail("", "expected an object");
        for (const auto& [key, value] : render_.items())
            if (key != "shadows" && key != "shadowMapSize" && key != "resolutionScale")
                Fail("." + key, "unknown setting");
    }

    RenderQuality Read() const {
        RenderQuality quality;
        if (render_.contains("shadows")) {
            if (!render_["shadows"].is_boolean()) Fail(".shadows", "expected true or false");
            quality.shadows = render_["shadows"].get<bool>();
        }
        if (render_.contains("shadowMapSize")) quality.shadowMapSize = ShadowMapSize();
        if (render_.contains("resolutionScale")) {
            const json& scale = render_["resolutionScale"];
            // The type is tested first because get would throw the JSON library's own error,
            // without file or field. Both 0.5 and 1 pass.
            if (!scale.is_number() || !(scale.get<double>() >= kLowestResolutionScale) ||
                scale.get<double>() > 1)
                Fail(".resolutionScale", "expected a number from 0.5 to 1");
            quality.resolutionScale = scale.get<float>();
        }
        return quality;
    }

  private:
    int ShadowMapSize() const {
        const json& size = render_["shadowMapSize"];
        // Anything but an integer, even 2048.0, becomes 0 and fails the test below. A power of two
        // shares no bit with its predecessor: 2048 & 2047 is 0, while 3000 & 2999 is 2992.
        int64_t side = size.is_number_integer() ? size.get<int64_t>() : 0;
        bool powerOfTwo = side > 0 && (side & (side - 1)) == 0;
        if (!powerOfTwo || side < kSmallestShadowMapSize || side > kLargestShadowMapSize)
            Fail(".shadowMapSize",
                 "expected a power of two from " + std::to_string(kSmallestShadowMapSize) + " to " +
                     std::to_string(kLargestShadowMapSize) + ", got " + size.dump());
        return static_cast<int>(side);
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw engine::ContentError(file_, "$.render" + field, what);
    }

    std::string file_;
    // Held by reference, so the parsed settings must outlive the reader; LoadQuality keeps them in
    // a local until Read returns.
    const json& render_;
};

}  // namespace

RenderQuality LoadQuality(const std::string& contentDir) {
    std::string file = contentDir + "/settings.json";
    engine::ComponentRegistry none;
    json settings = engine::Resources(contentDir, none).Json("settings");
    if (!settings.is_object()) throw engine::ContentError(file, "$", "expected an object");
    if (!settings.contains("render")) return {};
    return QualityReader(file, settings["render"]).Read();
}

}  // namespace render
