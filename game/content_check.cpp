#include "game/content_check.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content_error.h"
#include "engine/resources.h"
#include "game/progression/player_data.h"

namespace game {

namespace {

// Every template of a content folder ("prefabs/core" for prefabs/core.json), in name order.
std::vector<std::string> TemplatesIn(const engine::Resources& resources, const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(resources.contentDir() + "/" + dir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(dir + "/" + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectComponent(const engine::NodeTemplate& root, const std::string& file,
                     const std::string& type) {
    bool found =
        std::any_of(root.components.begin(), root.components.end(),
                    [&](const engine::ComponentTemplate& c) { return c.type->name == type; });
    if (!found)
        throw engine::ContentError(file, "$.components", "expected a " + type + " component");
}

}  // namespace

void CheckContent(engine::Resources& resources) {
    for (const char* scene : {"scenes/World", "scenes/FactoryScene"}) resources.Template(scene);
    for (int32_t location = 0; location < kLocationCount; ++location) {
        std::string name = "levels/level" + std::to_string(location);
        ExpectComponent(resources.Template(name), resources.contentDir() + "/" + name + ".json",
                        "Level");
    }
    // Prefabs that only code instantiates (trucks, progress steps) are reached here.
    for (const std::string& prefab : TemplatesIn(resources, "prefabs")) resources.Template(prefab);
}

}  // namespace game
