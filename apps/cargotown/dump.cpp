/*
 * Builds a JSON snapshot of the running game for a script to read. DumpGame walks the live objects
 * section by section: the generic component dump supplies each object's fields, and the helpers
 * add node state, such as whether a panel is shown or where a truck stands. Sections tied to a
 * scene controller appear only when that controller is found, while global objects that do not
 * exist are written as null. Widgets are attached near the end, to sections already in place.
 */
#include "apps/cargotown/dump.h"

#include <nlohmann/json.hpp>

#include "apps/cargotown/widget_paths.h"

#include "engine/component_registry.h"
#include "game/ads/sdk_manager.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/production/truck.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/sound/audio_controller.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/language_popup.h"
#include "game/ui/settings.h"
#include "game/ui/shop_upgrade_panel.h"
#include "game/ui/statistics_panel.h"
#include "game/ui/terms_popup.h"
#include "game/world/world_controller.h"

namespace driver {

namespace {
using Json = nlohmann::ordered_json;

// Name and visibility go first in the ordered output. The component's own fields are merged in
// afterwards and would replace either key if they carried the same name.
Json Named(const engine::Component& c) {
    Json out;
    out["name"] = c.node().name;
    out["shown"] = c.node().ActiveInHierarchy();
    out.update(engine::DumpComponent(c));
    return out;
}

Json DumpGui(const game::GameGUI& gui) {
    Json out = engine::DumpComponent(gui);
    Json shown = Json::object();
    // Panels that are not set are skipped, so a missing key means no such panel and false means a
    // hidden one.
    for (auto* panel : {gui.welcomePanel, gui.levelCompletePanel, gui.prestigePanel,
                        gui.constructionProgress, gui.productionProgress})
        if (panel) shown[panel->name] = panel->ActiveInHierarchy();
    if (gui.factoryPanel) shown["FactoryPanel"] = gui.factoryPanel->node().ActiveInHierarchy();
    if (gui.shopPanel) shown["ShopPanel"] = gui.shopPanel->node().ActiveInHierarchy();
    out["shown"] = shown;
    return out;
}

void DumpLevel(game::MainController& controller, Json& out) {
    game::Level* level = controller.currentLevel;
    out["shop"] = level ? engine::DumpComponent(*level->shop) : Json(nullptr);
    Json factories = Json::array(), houses = Json::array(), trucks = Json::array();
    // Without a current level the three lists stay empty, `shop` is null and there is no `level`
    // key.
    if (level) {
        for (auto* factory : level->factories) factories.push_back(Named(*factory));
        auto all = level->node().GetComponentsInChildren<game::House>();
        for (auto* house : all) houses.push_back(Named(*house));
        auto onRoad = level->node().GetComponentsInChildren<game::Truck>();
        for (auto* truck : onRoad) {
            Json t = Named(*truck);
            engine::Vec3 p = truck->node().WorldPosition();
            t["position"] = {p.x, p.y, p.z};
            trucks.push_back(t);
        }
        // This assignment replaces the whole `level` object, so the optional package fields must
        // be added after it.
        out["level"] = {{"title", level->title},
                        {"incomeMultiplier", level->incomeMultiplier},
                        {"priceMultiplier", level->priceMultiplier}};
        if (level->packagesAmount) out["level"]["packagesAmount"] = level->packagesAmount->text;
        if (level->packagesProgressBar)
            out["level"]["packagesProgressBar"] = level->packagesProgressBar->fillAmount;
    }
    out["factories"] = factories;
    out["houses"] = houses;
    out["trucks"] = trucks;
}
// The sound switch and what each source has played.
Json DumpAudio() {
    const game::AudioController* audio = game::AudioController::auduiController;
    if (!audio) return nullptr;
    Json out = engine::DumpComponent(*audio);
    Json sources = Json::object();
    for (auto* source : audio->node().GetComponentsInChildren<engine::AudioSource>()) {
        Json s = engine::DumpComponent(*source);
        // Only looping sources report `playing`; for the others this line adds nothing.
        if (source->loop) s["playing"] = source->IsLooping();
        // Sources are keyed by node name, so of two with the same name the later one remains.
        sources[source->node().name] = s;
    }
    out["sources"] = sources;
    return out;
}
// A popup of the factory scene: its fields and whether it is open.
template <class T>
void DumpPopup(engine::Engine& e, const char* key, Json& out) {
    // The current scene is searched before the persistent root, so a popup in the scene wins. If
    // neither has one, the key is left out.
    auto* popup = e.scenes.SceneRoot().GetComponentInChildren<T>();
    if (!popup) popup = e.scenes.PersistentRoot().GetComponentInChildren<T>();
    if (popup) {
        out[key] = engine::DumpComponent(*popup);
        out[key]["shown"] = popup->node().ActiveInHierarchy();
    }
}
}  // namespace

Json DumpGame(engine::Engine& e) {
    Json out;
    out["scene"] = e.scenes.SceneName();
    out["step"] = e.stepCount;
    out["time"] = e.time;
    // The explicit Json(nullptr) gives both branches of the conditional one type and writes a
    // plain null.
    out["playerData"] = game::PlayerData::playerData
                            ? engine::DumpComponent(*game::PlayerData::playerData)
                            : Json(nullptr);
    out["gameData"] =
        game::GameData::gameData ? engine::DumpComponent(*game::GameData::gameData) : Json(nullptr);
    if (auto* found = e.scenes.SceneRoot().GetComponentInChildren<game::MainController>()) {
        game::MainController& controller = *found;
        out["mainController"] = engine::DumpComponent(controller);
        DumpLevel(controller, out);
        out["gameGUI"] = controller.gameGUI ? DumpGui(*controller.gameGUI) : Json(nullptr);
        Json tutorial;
        tutorial["tutorialLevel"] =
            game::PlayerData::playerData ? game::PlayerData::playerData->tutorialLevel : 0;
        Json steps = Json::array();
        // An unset step is written as false rather than skipped, so positions in the list match
        // those in the controller's tutorialSteps.
        for (auto* step : controller.tutorialSteps)
            steps.push_back(step ? step->ActiveInHierarchy() : false);
        tutorial["tutorialSteps"] = steps;
        out["tutorial"] = tutorial;
    }
    if (auto* found = e.scenes.SceneRoot().GetComponentInChildren<game::WorldController>()) {
        game::WorldController& world = *found;
        Json w = engine::DumpComponent(world);
        Json views = Json::array(), marks = Json::array();
        // Each child gets an entry in order, shown or not, so an index here is the child's index.
        for (auto& child : world.levels->children()) views.push_back(child->ActiveInHierarchy());
        for (auto& child : world.factories->children()) marks.push_back(child->ActiveInHierarchy());
        w["levelsShown"] = views;
        w["marksShown"] = marks;
        w["markerShown"] = world.newFactoryBtn->ActiveInHierarchy();
        out["worldController"] = w;
    }
    out["audioController"] = DumpAudio();
    DumpPopup<game::Settings>(e, "settings", out);
    DumpPopup<game::TermsPopup>(e, "termsPopup", out);
    DumpPopup<game::LanguagePopup>(e, "languagePopup", out);
    DumpPopup<game::StatisticsPanel>(e, "statistics", out);
    out["sdkManager"] = game::SDKManager::sdkManager
                            ? engine::DumpComponent(*game::SDKManager::sdkManager)
                            : Json(nullptr);
    // This has to follow the sections above: widgets go into an object already written, and a
    // section that is absent or null is passed over instead of being created by the lookup.
    for (auto& [key, owner] : WidgetOwners(e))
        if (out.contains(key) && out[key].is_object()) out[key]["widgets"] = WidgetsJson(*owner);
    Json panels = Json::array();
    for (const engine::Panel* panel : e.panels.Panels()) panels.push_back(panel->node().name);
    out["panels"] = panels;
    return out;
}

}  // namespace driver
