#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/math.h"

namespace engine {

// A setter and how many template roots above its own node's root its references start.
struct ScopedSetter {
    FieldSetter apply;
    int scopeUp = 0;
};

struct ComponentTemplate {
    const ComponentType* type = nullptr;
    std::vector<ScopedSetter> setters;
};

// A node tree read from content and checked, ready to be instantiated any number of times.
struct NodeTemplate {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position, scale{1, 1, 1};
    Quat rotation;  // the content's Euler angles, turned into a rotation once at load
    std::vector<ComponentTemplate> components;
    std::vector<NodeTemplate> children;
    bool linkRoot = false;  // references inside resolve from here (a file's root)
};

// Loads JSON node trees from the content folder by resource name ("levels/level0" is
// levels/level0.json) and refuses bad content with a ContentError.
class Resources {
  public:
    // Deeper content is refused: walking it would overflow the stack, and no scene needs it.
    static constexpr int kMaxNodeDepth = 64;
    static constexpr int kMaxJsonDepth = 2 * kMaxNodeDepth + 16;

    Resources(std::string contentDir, const ComponentRegistry& registry);
    const std::string& contentDir() const { return contentDir_; }
    // The checked template of a resource; loaded once and kept.
    const NodeTemplate& Template(const std::string& name);
    // A node tree given in memory, checked as the file of resource `name` would be, and not
    // kept; the templates it names come from the content folder.
    NodeTemplate Check(const nlohmann::json& tree, const std::string& name);
    // A plain JSON file of the content folder, e.g. "settings".
    nlohmann::json Json(const std::string& name) const;
    // JSON text, as the content file `file` would hold it; a ContentError when malformed or
    // nested deeper than kMaxJsonDepth.
    static nlohmann::json ParseJson(const std::string& text, const std::string& file);
    bool Exists(const std::string& name) const;

  private:
    // `depth` counts the node and its ancestors in the tree being read.
    NodeTemplate ParseNode(const nlohmann::json& j, const ValueSite& site, int depth);
    void ParseComponent(const nlohmann::json& j, const ValueSite& site, NodeTemplate& node,
                        bool isOverride);

    std::string contentDir_;
    const ComponentRegistry& registry_;
    // Found by name on every truck made, so hashed.
    std::unordered_map<std::string, std::unique_ptr<NodeTemplate>> cache_;
    std::vector<std::string> loading_;
};

}  // namespace engine
