/*
 * Loads settings.json through the engine's resource reader and refuses a wrong shape, an unknown
 * section or a fixed step out of range before any caller sees the values.
 */
#include "game/settings_file.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/content_error.h"
#include "engine/resources.h"

namespace game {

namespace {

const char* const kSections[] = {"fixedTimestep", "deployment", "localAds", "render"};

}  // namespace

nlohmann::json ReadSettingsFile(const std::string& contentDir) {
    std::string file = contentDir + "/settings.json";
    // Resources asks for a component registry; an empty one is enough for plain JSON.
    engine::ComponentRegistry none;
    nlohmann::json settings = engine::Resources(contentDir, none).Json("settings");
    if (!settings.is_object()) throw engine::ContentError(file, "$", "expected an object");
    for (const auto& [key, value] : settings.items())
        if (std::find(std::begin(kSections), std::end(kSections), key) == std::end(kSections))
            throw engine::ContentError(file, "$." + key, "unknown setting");
    if (settings.contains("fixedTimestep")) {
        const nlohmann::json& step = settings["fixedTimestep"];
        // The type test comes first because get<double> throws on a text. Both limits pass: 0.001
        // and 0.1 are accepted, 0.2 is refused.
        if (!step.is_number() || !(step.get<double>() >= kShortestStep) ||
            step.get<double>() > kLongestStep)
            throw engine::ContentError(
                file, "$.fixedTimestep",
                "expected a number of seconds from 0.001 to 0.1, got " + step.dump());
    }
    return settings;
}

}  // namespace game
