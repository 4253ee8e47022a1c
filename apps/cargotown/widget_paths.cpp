/*
 * Finds the widgets a component can reach by walking its registered reference fields, and names
 * each by the path of field names that led to it. WidgetOwners supplies the starting components,
 * OwnedWidgets runs the walk for one of them, and the button lookup, the key list and the JSON
 * dump all read the resulting entries. Nothing is cached, so each call reflects the scene as it is
 * then, and the raw pointers in the entries should not be kept past a scene change.
 */
#include "apps/cargotown/widget_paths.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "game/ads/sdk_manager.h"
#include "game/location/main_controller.h"
#include "game/progression/game_data.h"
#include "game/sound/audio_controller.h"
#include "game/ui/game_gui.h"
#include "game/ui/language_popup.h"
#include "game/ui/settings.h"
#include "game/ui/statistics_panel.h"
#include "game/ui/terms_popup.h"
#include "game/world/world_controller.h"

namespace driver {

namespace {
using Json = nlohmann::ordered_json;

// A node counts as below itself, so components on the owner's own node are followed too.
bool IsBelow(const engine::Node& node, const engine::Node& root) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (n == &root) return true;
    return false;
}

void Collect(const engine::Component& from, const engine::Node& root, const std::string& prefix,
             int depth, std::vector<const engine::Component*>& seen,
             std::vector<WidgetEntry>& out) {
    // Marked before its fields are read, so components that refer to each other cannot recurse
    // forever. Marks are never removed: a component reachable by two fields is expanded only under
    // the first path.
    seen.push_back(&from);
    const engine::ComponentType* type = from.type();
    if (!type) return;
    for (const engine::FieldInfo& field : type->fields) {
        auto links = field.Links(from);
        for (size_t i = 0; i < links.size(); ++i) {
            const engine::FieldLink& link = links[i];
            // An empty slot is skipped but still uses up its index, so item 2 of a list keeps the
            // key ending in ".2" when item 1 is empty.
            if (!link.node) continue;
            std::string key = prefix + field.name;
            // Appended, not "." + text: GCC 12 at -O3 warns falsely (-Wrestrict) about that copy.
            if (field.isList) key.append(".").append(std::to_string(i));
            auto* widget = dynamic_cast<engine::Widget*>(link.component);
            // Widgets and plain node fields are listed wherever they hang in the tree; only the
            // descent into other components is limited to the owner's subtree.
            if (!link.component || widget) {
                out.push_back({key, link.node, link.component});
            } else if (depth > 0 && IsBelow(*link.node, root) &&
                       std::find(seen.begin(), seen.end(), link.component) == seen.end()) {
                // Starting from depth 3, a key can join up to four field names, as in "a.b.c.d";
                // at depth 0 widgets are still listed but nothing further is entered.
                Collect(*link.component, root, key + ".", depth - 1, seen, out);
            }
        }
    }
}

template <class T>
T* On(const WidgetEntry& entry) {
    // A field that names a widget answers for that widget alone, so a label field is not taken for
    // a button sitting on the same node. Only a node field, with no component, looks at what its
    // node carries.
    if (auto* own = dynamic_cast<T*>(entry.component)) return own;
    return entry.component ? nullptr : entry.node->GetComponent<T>();
}
}  // namespace

std::vector<std::pair<std::string, engine::Component*>> WidgetOwners(engine::Engine& e) {
    std::vector<std::pair<std::string, engine::Component*>> owners;
    auto add = [&](const char* key, engine::Component* c) {
        // Owners absent from the current scene are left out, so callers may dereference every
        // pointer in the list.
        if (c) owners.emplace_back(key, c);
    };
    auto* controller = e.scenes.SceneRoot().GetComponentInChildren<game::MainController>();
    add("gameGUI", controller ? controller->gameGUI : nullptr);
    add("gameData", game::GameData::gameData);
    add("mainController", controller);
    add("sdkManager", game::SDKManager::sdkManager);
    add("audioController", game::AudioController::auduiController);
    engine::Node& scene = e.scenes.SceneRoot();
    add("settings", scene.GetComponentInChildren<game::Settings>());
    add("termsPopup", scene.GetComponentInChildren<game::TermsPopup>());
    add("languagePopup", scene.GetComponentInChildren<game::LanguagePopup>());
    add("worldController", scene.GetComponentInChildren<game::WorldController>());
    add("statistics", scene.GetComponentInChildren<game::StatisticsPanel>());
    return owners;
}

std::vector<WidgetEntry> OwnedWidgets(const engine::Component& owner) {
    std::vector<WidgetEntry> out;
    std::vector<const engine::Component*> seen;
    Collect(owner, owner.node(), "", 3, seen, out);
    return out;
}

engine::Button* ButtonOf(const WidgetEntry& entry) {
    return On<engine::Button>(entry);
}

std::vector<std::string> ButtonKeys(engine::Engine& e) {
    std::vector<std::string> keys;
    for (auto& [owner, component] : WidgetOwners(e))
        for (const WidgetEntry& entry : OwnedWidgets(*component))
            if (ButtonOf(entry)) {
                // A key an earlier owner has already is reached through its owner's name.
                bool taken = std::find(keys.begin(), keys.end(), entry.key) != keys.end();
                // Must agree with the lookup by key, where the first owner wins: if "gameGUI"
                // already gave "closeBtn", the one in "settings" is listed as "settings.closeBtn".
                keys.push_back(taken ? owner + "." + entry.key : entry.key);
            }
    return keys;
}

Json WidgetsJson(const engine::Component& owner) {
    Json out = Json::object();
    for (const WidgetEntry& entry : OwnedWidgets(owner)) {
        Json w = Json::object();
        if (auto* label = On<engine::Label>(entry)) w["text"] = label->text;
        if (auto* fill = On<engine::FillImage>(entry)) {
            w["fill"] = fill->fillAmount;
            w["color"] = {fill->color.r, fill->color.g, fill->color.b, fill->color.a};
        }
        // What a button says and a popup is headed with, as the player reads them.
        for (auto [name, path] :
             {std::pair{"caption", "Caption"}, {"title", "Card/TitleBar/Title"}})
            if (const engine::Node* part = entry.node->Find(path))
                if (auto* text = part->GetComponent<engine::Label>()) w[name] = text->text;
        // Hidden widgets stay in the dump with false here, which also covers a widget whose parent
        // is inactive.
        w["shown"] = entry.node->ActiveInHierarchy();
        if (auto* button = ButtonOf(entry)) w["interactable"] = button->interactable;
        out[entry.key] = w;
    }
    return out;
}

}  // namespace driver
