/*
 * Checks the game's JSON content and throws an engine::ContentError with the file and the JSON
 * path at the first entry that breaks a rule. CheckContent drives the start-up pass: it loads the
 * template of each scene, prefab and level and looks for their models, then checks the tuning
 * tables, the translations and lastly the structure of each level. Levels are read in two forms,
 * the resolved NodeTemplate for houses and spots and the raw JSON for factory numbers.
 * CheckShownTexts is a separate pass that shares the language tables with CheckTexts. Nothing is
 * kept here between calls.
 */
#include "game/content_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/resources.h"
#include "game/progression/player_data.h"
#include "game/ui/language.h"

namespace game {

namespace {

using nlohmann::json;

std::string FileOf(const engine::Resources& resources, const std::string& name) {
    return resources.contentDir() + "/" + name + ".json";
}

// Every template of a content folder and its subfolders ("prefabs/titles/title0" for
// prefabs/titles/title0.json), in name order.
std::vector<std::string> TemplatesIn(const engine::Resources& resources, const std::string& dir) {
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code error;
    const std::filesystem::path root = resources.contentDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(
                std::filesystem::relative(entry.path(), root).replace_extension().string());
    // Directory iteration has no set order; sorting makes the first error reported the same on
    // each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// A model name of content/models, as the renderer looks it up.
bool ModelExists(const engine::Resources& resources, const std::string& name) {
    // The extension is appended to the name rather than replaced, so a model name with a dot in it
    // stays whole.
    std::string base = resources.contentDir() + "/models/" + name;
    std::error_code error;
    return std::filesystem::is_regular_file(base + ".glb", error) ||
           std::filesystem::is_regular_file(base + ".gltf", error);
}

// Every mesh a content tree names has its model, so that no node is left undrawn. Components
// of a template instance are looked at in the file that writes them.
void CheckModels(const engine::Resources& resources, const json& node, const std::string& at,
                 const std::string& file) {
    // Walks the raw JSON and extends `at` on the way down, so an error can point at
    // "$.children[0].components[1].mesh". A prefab reference is not followed; CheckContent passes
    // the files under prefabs through here by themselves.
    if (node.contains("components") && node["components"].is_array())
        for (size_t i = 0; i < node["components"].size(); ++i) {
            const json& c = node["components"][i];
            if (!c.is_object() || c.value("type", "") != "MeshRenderer" || !c.contains("mesh"))
                continue;
            std::string where = at + ".components[" + std::to_string(i) + "].mesh";
            // The type is tested first, since get would throw its own exception on a mesh that is
            // not a string. dump can print a value of any type for the message.
            if (!c["mesh"].is_string() || !ModelExists(resources, c["mesh"].get<std::string>()))
                throw engine::ContentError(
                    file, where,
                    "no model " + c["mesh"].dump() + " in " + resources.contentDir() + "/models");
        }
    if (node.contains("children") && node["children"].is_array())
        for (size_t i = 0; i < node["children"].size(); ++i)
            CheckModels(resources, node["children"][i], at + ".children[" + std::to_string(i) + "]",
                        file);
}

// A node of a checked template by its path of names, as content references name it.
const engine::NodeTemplate* FindNode(const engine::NodeTemplate& root, const json& path) {
    // A missing or empty reference counts as not found, so the root itself cannot be named this
    // way.
    if (!path.is_string() || path.get<std::string>().empty()) return nullptr;
    const engine::NodeTemplate* node = &root;
    std::stringstream parts(path.get<std::string>());
    // "houses/slot1" steps to the child "houses" and then to its child "slot1". A part with no
    // match sets node to null, which also ends the loop.
    for (std::string part; node && std::getline(parts, part, '/');) {
        auto it = std::find_if(node->children.begin(), node->children.end(),
                               [&](const engine::NodeTemplate& c) { return c.name == part; });
        node = it == node->children.end() ? nullptr : &*it;
    }
    return node;
}

// The components of a node as written in content, and those of its template when it is one.
std::vector<json> ComponentsOf(engine::Resources& resources, const json& node) {
    // The node's own components come first, then those of its prefab, which may itself be an
    // instance of another prefab.
    std::vector<json> out;
    if (node.contains("components")) out = node["components"].get<std::vector<json>>();
    if (node.contains("prefab")) {
        auto inner = ComponentsOf(resources, resources.Json(node["prefab"].get<std::string>()));
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

// The content of the node at `path` below `node`, following template instances.
const json* FindNodeJson(engine::Resources& resources, const json& node, const std::string& path,
                         json& scratch) {
    // The result may point into `scratch` or into `node`, so both must outlive it, and `scratch`
    // must not be reused before the result has been read.
    const json* current = &node;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        // A template is opened only when there is a further name to look up inside it. If the path
        // ends at an instance, the instance itself is returned and ComponentsOf adds what its
        // template holds.
        if (current->contains("prefab") && !current->contains("children")) {
            // `current` may already point into scratch; get makes a copy of the prefab name before
            // the assignment replaces what it points to.
            scratch = resources.Json((*current)["prefab"].get<std::string>());
            current = &scratch;
        }
        const json* next = nullptr;
        if (current->contains("children"))
            for (const json& child : (*current)["children"])
                if (child.value("name", "") == part) next = &child;
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

// The first component of `type` anywhere in a content tree, with its JSON path.
const json* FindComponent(const json& node, const std::string& type, const std::string& at,
                          std::string& path) {
    // Depth first, a node's own components before its children. `path` is written only on a match
    // and is otherwise left as it was.
    if (node.contains("components"))
        for (size_t i = 0; i < node["components"].size(); ++i)
            if (node["components"][i].value("type", "") == type) {
                path = at + ".components[" + std::to_string(i) + "]";
                return &node["components"][i];
            }
    if (node.contains("children"))
        for (size_t i = 0; i < node["children"].size(); ++i)
            if (const json* found = FindComponent(
                    node["children"][i], type, at + ".children[" + std::to_string(i) + "]", path))
                return found;
    return nullptr;
}

// A text a player reads: outside its sprite tags it holds a word (two letters in a row), not
// only numbers and signs.
bool HasWord(const std::string& text) {
    int run = 0;
    bool inTag = false;
    for (char c : text) {
        // A '<' opens a tag and the next '>' closes it; without a '>' the rest of the text counts
        // as tag.
        inTag = (inTag || c == '<') && c != '>';
        // Anything but a letter outside a tag resets the run, so "x2" has no word while "OK" has
        // one. The cast is needed because isalpha is undefined for negative char values.
        run = !inTag && std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// The texts the content shows, each with the file that first shows it.
void CollectShownTexts(const json& node, const std::string& file,
                       std::map<std::string, std::string>& out) {
    if (node.is_object()) {
        std::string type = node.value("type", "");
        // Other component types give no field and add no text, but their children are still
        // searched below.
        const char* field = type == "Label" ? "text" : type == "Factory" ? "title" : nullptr;
        if (field && node.contains(field) && node[field].is_string()) {
            std::string text = node[field].get<std::string>();
            // emplace keeps the existing entry, so a text shown by several files stays with the
            // first one.
            if (HasWord(text)) out.emplace(text, file);
        }
    }
    // Goes through arrays and the values of objects alike, so a component is found at whatever
    // depth it is nested.
    if (node.is_structured())
        for (const json& child : node) CollectShownTexts(child, file, out);
}

// The values ("{0}") and sprite tags of a text, in order.
std::vector<std::string> Markers(const std::string& text) {
    // Returns each marker with its brackets: "{0} <gem>" gives "<gem>" and "{0}".
    std::vector<std::string> markers;
    for (size_t at = 0; (at = text.find_first_of("{<", at)) != std::string::npos;) {
        size_t end = text.find(text[at] == '{' ? '}' : '>', at);
        // An unclosed bracket ends the scan; the markers found before it are kept.
        if (end == std::string::npos) break;
        markers.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    // Sorted so that a translation may reorder its markers: "{0} of {1}" matches "{1} of {0}".
    // Repeats still count, so "{0} {0}" does not match "{0}".
    std::sort(markers.begin(), markers.end());
    return markers;
}

}  // namespace

namespace {

// The text table of each language but English, by file name, each checked to be an object.
std::map<std::string, json> TextTables(engine::Resources& resources) {
    std::map<std::string, json> tables;
    // Starts at 1 because English has no table: its texts are the keys of the others.
    for (int32_t i = 1; i < kLanguageCount; ++i) {
        std::string name = std::string("text/") + LanguageCode(static_cast<Language>(i));
        json table = resources.Json(name);
        if (!table.is_object())
            throw engine::ContentError(FileOf(resources, name), "$",
                                       "expected an object of English texts to translations");
        tables.emplace(FileOf(resources, name), std::move(table));
    }
    return tables;
}

}  // namespace

void CheckTexts(engine::Resources& resources) {
    const std::map<std::string, json> tables = TextTables(resources);
    for (const auto& [file, table] : tables) {
        // Comparing each table with each of the others means that all must hold the same keys. A
        // table also meets itself here, which passes trivially.
        for (const auto& [other, otherTable] : tables)
            for (const auto& [english, text] : otherTable.items())
                if (!table.contains(english))
                    throw engine::ContentError(
                        file, "$",
                        "no translation of \"" + english + "\", which " + other + " has");
        for (const auto& [english, text] : table.items()) {
            // Must come before the marker check, which reads the value as a string.
            if (!text.is_string())
                throw engine::ContentError(file, "$[\"" + english + "\"]", "expected a text");
            // The key is the English text itself, so it serves as the reference for the markers.
            if (Markers(text.get<std::string>()) != Markers(english))
                throw engine::ContentError(
                    file, "$[\"" + english + "\"]",
                    "expected the same values and sprite tags as the English");
        }
    }
}

void CheckShownTexts(engine::Resources& resources) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> shown;
    const fs::path root = resources.contentDir();
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        fs::path relative = fs::relative(entry.path(), root);
        // The first part of the relative path, which is the top folder, or the file name for a
        // file directly in the content folder.
        std::string top = relative.begin()->string();
        if (entry.path().extension() != ".json" || top == "text" || top == "ui" ||
            relative == "settings.json")
            continue;
        // Resource names have no extension and use forward slashes on each platform:
        // levels/level0.json becomes "levels/level0". The change is made in place, so it has to
        // follow the settings.json comparison above.
        std::string name = relative.replace_extension("").generic_string();
        CollectShownTexts(resources.Json(name), FileOf(resources, name), shown);
    }
    for (const auto& [file, table] : TextTables(resources))
        for (const auto& [english, where] : shown)
            if (!table.contains(english))
                throw engine::ContentError(
                    file, "$", "no translation of \"" + english + "\", shown by " + where);
}

// The tuning tables the city and the levels depend on.
void CheckTuningTables(const json& core, const std::string& file) {
    std::string at;
    const json* data = FindComponent(core, "GameData", "$", at);
    if (!data) throw engine::ContentError(file, "$", "expected a GameData");
    // adjacent_find looks for a stage greater than its successor. Equal neighbours pass, so 5, 5,
    // 8 is accepted and 5, 4 is not. As the stages never fall, testing the first one for a
    // positive value covers them all; the empty test has to come before front().
    const auto ladder = (*data)["cityDeliveriesLevels"].get<std::vector<int>>();
    bool rising =
        std::adjacent_find(ladder.begin(), ladder.end(), std::greater<>()) == ladder.end();
    if (ladder.empty() || ladder.front() <= 0 || !rising)
        throw engine::ContentError(file, at + ".cityDeliveriesLevels",
                                   "expected at least one stage, each a positive number of "
                                   "deliveries and none below the one before");
    if (!data->contains("factories") || (*data)["factories"].empty())
        throw engine::ContentError(file, at + ".factories",
                                   "expected a slot for the factories of a location");
    // More goals than locations are accepted; fewer are not.
    if ((*data)["productionAmountLevels"].size() < static_cast<size_t>(kLocationCount))
        throw engine::ContentError(file, at + ".productionAmountLevels",
                                   "expected a production goal for each of the " +
                                       std::to_string(kLocationCount) + " locations");
}

// `content` and `root` must describe the same level, since the references written in the first are
// looked up in the second.
void CheckLevel(engine::Resources& resources, const json& content, const engine::NodeTemplate& root,
                const std::string& file) {
    auto components = content.value("components", json::array());
    auto it = std::find_if(components.begin(), components.end(),
                           [](const json& c) { return c.value("type", "") == "Level"; });
    if (it == components.end())
        throw engine::ContentError(file, "$.components", "expected a Level component");
    const json& level = *it;
    const std::string at = "$.components[" + std::to_string(it - components.begin()) + "].";
    // Always throws, so the code after a failed check can rely on what was checked, such as houses
    // not being null.
    auto fail = [&](const std::string& field, const std::string& what) {
        throw engine::ContentError(file, at + field, what);
    };

    // A missing field becomes a JSON null, which FindNode answers with a null pointer, so it is
    // reported like a reference that leads nowhere.
    const engine::NodeTemplate* houses = FindNode(root, level.value("cityHouses", json()));
    const engine::NodeTemplate* spots = FindNode(root, level.value("emptySpots", json()));
    if (!houses || houses->children.empty()) fail("cityHouses", "expected at least one house slot");
    for (size_t i = 0; i < houses->children.size(); ++i) {
        // Only the first child of a slot is looked at, so the house must come first.
        const auto& slot = houses->children[i].children;
        if (slot.empty() || std::none_of(slot[0].components.begin(), slot[0].components.end(),
                                         [](const engine::ComponentTemplate& c) {
                                             return c.type->name == "House";
                                         }))
            fail("cityHouses", "house slot " + std::to_string(i) + " holds no house");
    }
    // The first house needs no spot: 4 house slots need at least 3 spots. Adding one on the left
    // avoids subtracting from an unsigned size.
    if (!spots || spots->children.size() + 1 < houses->children.size())
        fail("emptySpots", "expected an empty spot for each house slot after the first (" +
                               std::to_string(houses->children.size() - 1) + ")");

    std::vector<int> ids;
    json scratch;
    for (const json& path : level.value("factories", json::array())) {
        const json* node = path.is_string()
                               ? FindNodeJson(resources, content, path.get<std::string>(), scratch)
                               : nullptr;
        // Stays -1 when the path leads nowhere or the node has no numbered factory. As -1 sorts to
        // the front, where 0 is expected, the check below then fails.
        int id = -1;
        if (node)
            for (const json& c : ComponentsOf(resources, *node))
                if (c.value("type", "") == "Factory" && c.contains("factoryID"))
                    id = c["factoryID"].get<int>();
        ids.push_back(id);
    }
    // A copy is sorted so that the message can list the ids in the order of the level.
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // Each id must equal its sorted position, which rules out gaps and duplicates at once: 2, 0, 1
    // passes, while 0, 0, 2 fails at position 1. An empty list passes.
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i))
            fail("factories", "expected factoryID 0 to " + std::to_string(sorted.size() - 1) +
                                  ", each once, got " + json(ids).dump());
}

void CheckContent(engine::Resources& resources) {
    // Prefabs that only code instantiates (trucks, progress steps, titles) are reached here.
    std::vector<std::string> names = {"scenes/World", "scenes/FactoryScene"};
    for (const std::string& prefab : TemplatesIn(resources, "prefabs")) names.push_back(prefab);
    for (int32_t location = 0; location < kLocationCount; ++location)
        names.push_back("levels/level" + std::to_string(location));
    for (const std::string& name : names) {
        // The result is dropped here; the call is made for the loading itself. The model check
        // then reads the same file as raw JSON.
        resources.Template(name);
        CheckModels(resources, resources.Json(name), "$", FileOf(resources, name));
    }
    CheckTuningTables(resources.Json("prefabs/core"), FileOf(resources, "prefabs/core"));
    CheckTexts(resources);
    // Runs last, once the templates of all levels and prefabs have loaded.
    for (int32_t location = 0; location < kLocationCount; ++location) {
        std::string name = "levels/level" + std::to_string(location);
        CheckLevel(resources, resources.Json(name), resources.Template(name),
                   FileOf(resources, name));
    }
}

}  // namespace game
