/*
 * Turns JSON files into checked node templates and reports bad content as a ContentError that
 * names the file and the place in it. Template reads a file through Json, Check and ParseNode and
 * keeps the result in cache_. ParseNode calls itself for children and goes back to Template for a
 * prefab, so one load can set off others; loading_ holds the chain of names in progress.
 * References between nodes are collected while parsing and looked up by Check once the file's tree
 * is complete.
 */
#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// ParseNode refuses any key that is not listed here, so a new node key has to be added in both
// places.
const std::vector<std::string> kNodeKeys = {"name",     "tag",      "layer", "active",
                                            "position", "rotation", "scale", "components",
                                            "children", "prefab"};

// Follows a path the way Node::Find does at run time, so that what passes here resolves
// there: every part between slashes names a child, an empty part none.
const NodeTemplate* FindTemplate(const NodeTemplate& root, const std::string& path) {
    // A lone dot means the root itself. Node::Find has no such case and would look for a child of
    // that name.
    if (path == ".") return &root;
    const NodeTemplate* current = &root;
    for (size_t start = 0; current;) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        auto it = std::find_if(current->children.begin(), current->children.end(),
                               [&](const NodeTemplate& c) { return c.name == part; });
        // Points into the children vector, so the result holds only while the tree is neither
        // changed nor moved.
        current = it == current->children.end() ? nullptr : &*it;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

// Levels of nodes from `node` down; bounded, as every checked template is.
int Height(const NodeTemplate& node) {
    // A node without children has height 1.
    int below = 0;
    for (const NodeTemplate& child : node.children) below = std::max(below, Height(child));
    return below + 1;
}

void CheckReferences(const NodeTemplate& root, const std::vector<PendingReference>& references,
                     const std::string& file) {
    for (auto& ref : references) {
        const NodeTemplate* target = FindTemplate(root, ref.path);
        if (!target) throw ContentError(file, ref.jsonPath, "no node at \"" + ref.path + "\"");
        // Without a fits test, any existing node will do.
        if (!ref.fits) continue;
        // A template has no live components to test, so each type's sample stands in for them.
        // Only components on the target node itself count, not those of its children.
        bool fits =
            std::any_of(target->components.begin(), target->components.end(),
                        [&](const ComponentTemplate& c) { return ref.fits(*c.type->sample); });
        if (!fits)
            throw ContentError(file, ref.jsonPath,
                               "the node \"" + ref.path + "\" has no " + ref.expected);
    }
}

}  // namespace

// Reads no file yet. The registry is kept by reference and has to outlive this object.
Resources::Resources(std::string contentDir, const ComponentRegistry& registry)
    : contentDir_(std::move(contentDir)), registry_(registry) {}

// The error_code overload reports a failed lookup as false instead of throwing. True means only
// that the file is there, not that its content would pass.
bool Resources::Exists(const std::string& name) const {
    std::error_code error;
    return std::filesystem::is_regular_file(contentDir_ + "/" + name + ".json", error);
}

// Reads the file again on each call; only Template caches.
nlohmann::json Resources::Json(const std::string& name) const {
    std::string file = contentDir_ + "/" + name + ".json";
    std::ifstream in(file);
    if (!in) throw ContentError(file, "$", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), file);
}

nlohmann::json Resources::ParseJson(const std::string& text, const std::string& file) {
    // Refused while reading, before anything that walks the values by recursion sees them.
    auto limitDepth = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost container has depth 0, so kMaxJsonDepth levels pass and the next is
        // refused. The limit is 2 * 64 + 16 = 144: each nested node takes two levels, its object
        // and its children list, and the remainder is left for components and their values.
        if (depth >= kMaxJsonDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                       event == nlohmann::json::parse_event_t::array_start))
            throw ContentError(file, "$",
                               "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        // Returning false would silently drop the value from the result.
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::exception& e) {
        // Not only parse errors: a number too large for a double is an out-of-range error.
        throw ContentError(file, "$", std::string("malformed JSON: ") + e.what());
    }
}

const NodeTemplate& Resources::Template(const std::string& name) {
    // The reference returned stays valid while other templates load, because the map holds
    // pointers and a rehash does not move the templates themselves.
    if (auto it = cache_.find(name); it != cache_.end()) return *it->second;
    std::string file = contentDir_ + "/" + name + ".json";
    // If a names b and b names a, loading_ is {a, b} when a is asked for again. Its cache entry
    // does not exist yet, so without this test the loads would recurse without end.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
        throw ContentError(file, "$", "the template contains itself");
    // Popped however the load ends, so that a template refused once is not later taken for
    // one that contains itself.
    struct Loading {
        std::vector<std::string>& names;
        ~Loading() { names.pop_back(); }
    };
    loading_.push_back(name);
    Loading loading{loading_};
    // Check may come back into Template and add other entries to cache_. If it throws, no entry is
    // made for this name, and a later request reads the file afresh.
    auto node = std::make_unique<NodeTemplate>(Check(Json(name), name));
    return *(cache_[name] = std::move(node));
}

NodeTemplate Resources::Check(const nlohmann::json& tree, const std::string& name) {
    std::string file = contentDir_ + "/" + name + ".json";
    std::vector<PendingReference> references;
    // The site carries the address of the local list, through which parsing reports references; it
    // must not be used after this function returns.
    ValueSite site{file, "$", &references, &registry_, contentDir_};
    NodeTemplate node = ParseNode(tree, site, 1);
    // A prefab copied into another tree keeps this mark, so the references inside it still resolve
    // from its own root.
    node.linkRoot = true;
    // Has to wait for the whole tree, since a reference may name a node that comes later in the
    // file.
    CheckReferences(node, references, file);
    return node;
}

// A prefab is copied in first and the node's own keys are then laid over it, so a key left out
// keeps the template's value, or the NodeTemplate default when there is no prefab.
NodeTemplate Resources::ParseNode(const nlohmann::json& j, const ValueSite& site, int depth) {
    if (depth > kMaxNodeDepth)
        site.Fail("nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    if (!j.is_object()) site.Fail(std::string("expected a node object, got ") + JsonTypeName(j));
    for (auto& [key, value] : j.items())
        if (std::find(kNodeKeys.begin(), kNodeKeys.end(), key) == kNodeKeys.end())
            site.Fail("unknown node key \"" + key + "\"");
    NodeTemplate node;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) site.At(".prefab").Fail("expected a resource name");
        CheckPrefabExists(j["prefab"], site.At(".prefab"));
        if (j.contains("children")) site.Fail("a template instance cannot add children");
        // A full copy, so the changes below touch this instance and not the cached template.
        node = Template(j["prefab"].get<std::string>());
        // The template was checked with its root at depth 1, so its depth here has to be tested
        // again. At depth 60 a template of height 5 reaches 59 + 5 = 64 and passes; height 6
        // reaches 65 and is refused.
        if (depth - 1 + Height(node) > kMaxNodeDepth)
            site.At(".prefab").Fail("the template's nodes reach deeper than " +
                                    std::to_string(kMaxNodeDepth) + " levels here");
    }
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) site.At(std::string(".") + key).Fail("expected a text");
        out = j[key].get<std::string>();
    };
    text("name", node.name);
    // Tested after the prefab is copied, so an instance may leave the name out and take the
    // template's.
    if (node.name.empty()) site.Fail("a node needs a \"name\"");
    text("tag", node.tag);
    if (j.contains("layer")) node.layer = ReadInt(j["layer"], site.At(".layer"));
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) site.At(".active").Fail("expected true or false");
        node.active = j["active"].get<bool>();
    }
    if (j.contains("position")) node.position = ReadVec3(j["position"], site.At(".position"));
    // Like position and scale, this replaces the template's value and is not combined with it.
    if (j.contains("rotation"))
        node.rotation = Quat::FromEuler(ReadVec3(j["rotation"], site.At(".rotation")));
    if (j.contains("scale")) node.scale = ReadVec3(j["scale"], site.At(".scale"));
    bool isInstance = j.contains("prefab");
    if (j.contains("components")) {
        const auto& list = j["components"];
        if (!list.is_array()) site.At(".components").Fail("expected a list of components");
        for (size_t i = 0; i < list.size(); ++i)
            ParseComponent(list[i], site.At(".components[" + std::to_string(i) + "]"), node,
                           isInstance);
    }
    if (j.contains("children")) {
        const auto& list = j["children"];
        if (!list.is_array()) site.At(".children").Fail("expected a list of nodes");
        // The index becomes part of the path in error messages, as in "$.children[2]".
        for (size_t i = 0; i < list.size(); ++i)
            node.children.push_back(
                ParseNode(list[i], site.At(".children[" + std::to_string(i) + "]"), depth + 1));
    }
    return node;
}

void Resources::ParseComponent(const nlohmann::json& j, const ValueSite& site, NodeTemplate& node,
                               bool isOverride) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        site.Fail("expected a component object with a \"type\"");
    std::string typeName = j["type"];
    const ComponentType* type = registry_.Find(typeName);
    if (!type) site.At(".type").Fail("unknown component \"" + typeName + "\"");
    ComponentTemplate* target = nullptr;
    if (isOverride) {
        // An override is matched by type alone; where the template has several of that type, the
        // last one is changed.
        for (auto& c : node.components)
            if (c.type == type) target = &c;
        if (!target) site.Fail("the template has no " + typeName + " to change");
    } else {
        node.components.push_back({type, {}});
        // Stays valid through the loop below, which adds setters but no components.
        target = &node.components.back();
    }
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        const FieldInfo* field = type->FindField(key);
        if (!field) site.At("." + key).Fail("unknown field of " + typeName);
        if (field->use == FieldUse::kState)
            site.At("." + key).Fail("runtime state cannot be set in content");
        // An override is written in the file that uses the template, so its references start one
        // root further up than those of the template's own components. Its setter goes behind the
        // existing ones, which stay in the list.
        target->setters.push_back(
            {ParseField(*field, value, site.At("." + key)), isOverride ? 1 : 0});
    }
    // An override may name just the fields it changes; the required ones were demanded when the
    // template itself was read.
    if (isOverride) return;
    for (auto& field : type->fields)
        if (field.use == FieldUse::kEditor && !j.contains(field.name))
            site.Fail("missing field \"" + field.name + "\" of " + typeName);
}

}  // namespace engine
