#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/engine.h"

namespace driver {

// A widget an owner reaches through its fields, under the dotted path of field names from
// the owner ("factoryPanel.upgradePrice", "shopPanel.wrapping.gain", "tutorialSteps.2").
struct WidgetEntry {
    std::string key;
    engine::Node* node = nullptr;
    engine::Component* component = nullptr;  // the widget itself, or null for a node field
};

// The components whose widgets the dump lists and `click` reaches, by their dump key, in the
// order a key is looked up.
std::vector<std::pair<std::string, engine::Component*>> WidgetOwners(engine::Engine& e);
// Every widget of an owner: its reference fields, and the fields of the components it holds
// below its own node, followed down to three levels.
std::vector<WidgetEntry> OwnedWidgets(const engine::Component& owner);
// The owner's widgets as the dump shows them: text, fill and colour, shown, interactable.
nlohmann::ordered_json WidgetsJson(const engine::Component& owner);
// The button of an entry: the widget itself, or the button on its node.
engine::Button* ButtonOf(const WidgetEntry& entry);
// The keys of every button an owner reaches, for the help text.
std::vector<std::string> ButtonKeys(engine::Engine& e);

}  // namespace driver
