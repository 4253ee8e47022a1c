/*
 * Turns the names used by driver commands into buttons or screen pixels. A button name is looked
 * up first among the widget keys of the owners in WidgetOwners, then, if it has no dot, among the
 * node names of the scene. ShownButton and PressableButton build on that one lookup, each adding
 * conditions, while TargetPixel handles world targets itself and passes everything else to the
 * button path. Failures come back as null or nullopt with the reason in the caller's error string,
 * which success leaves untouched.
 */
#include "apps/cargotown/targets.h"

#include "apps/cargotown/command_reader.h"
#include "apps/cargotown/widget_paths.h"

#include <vector>

#include "engine/camera.h"
#include "engine/physics.h"
#include "game/engagement/balloon.h"
#include "game/engagement/bonus_coin.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/world/world_controller.h"

namespace driver {

namespace {

// Gathers every match instead of stopping at the first, so that the caller can tell a unique name
// from an ambiguous one. Inactive nodes are searched too, but a destroyed node is skipped with its
// whole subtree.
void FindButtons(engine::Node& node, const std::string& name, std::vector<engine::Button*>& out) {
    if (node.destroyed()) return;
    if (node.name == name)
        if (auto* button = node.GetComponent<engine::Button>()) out.push_back(button);
    for (auto& child : node.children()) FindButtons(*child, name, out);
}

// The balloon in flight, not one that has just been caught.
engine::Node* FlyingBalloon(engine::Engine& e) {
    for (auto* balloon : e.scenes.SceneRoot().GetComponentsInChildren<game::Balloon>())
        if (balloon->isMoving) return &balloon->node();
    return nullptr;
}

engine::Node* FirstCoin(engine::Engine& e) {
    auto* coin = e.scenes.SceneRoot().GetComponentInChildren<game::BonusCoin>();
    return coin ? &coin->node() : nullptr;
}

// Taps aim at the middle of what the ray cast has to hit.
engine::Vec3 ColliderCentre(const engine::Node& node) {
    auto* sphere = node.GetComponent<engine::SphereCollider>();
    return sphere ? node.WorldPosition() + sphere->center : node.WorldPosition();
}

game::Factory* FactoryById(int id) {
    // There may be no game data yet, and the list may hold empty slots; both end as "no such
    // factory".
    if (!game::GameData::gameData) return nullptr;
    for (game::Factory* f : game::GameData::gameData->factories)
        if (f && f->factoryID == id) return f;
    return nullptr;
}

std::optional<engine::Vec3> OnScreen(const engine::Engine& e, const std::string& target,
                                     std::optional<engine::Vec3> pixel, std::string& error) {
    // The edges count as on the screen: with a width of 1080, x = 1080 passes and 1080.5 does not.
    // A point that could not be projected arrives as nullopt and gets the same error.
    if (!pixel || pixel->x < 0 || pixel->y < 0 || pixel->x > e.screenWidth ||
        pixel->y > e.screenHeight) {
        error = target + " is not on the screen";
        return std::nullopt;
    }
    return engine::Vec3{pixel->x, pixel->y, 0};
}

// A widget key of the dump ("factoryPanel.factoryUpgradeBtn", "speedUpBtn"), or null.
const WidgetEntry* FindKey(const std::vector<WidgetEntry>& entries, const std::string& key) {
    for (const WidgetEntry& entry : entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

// The button a key or name stands for, shown or not.
engine::Button* FindButton(engine::Engine& e, const std::string& name, std::string& error) {
    auto fail = [&](const std::string& why) -> engine::Button* {
        error = why;
        return nullptr;
    };
    std::vector<engine::Button*> found;
    for (auto& [owner, component] : WidgetOwners(e)) {
        auto entries = OwnedWidgets(*component);
        // "settings.soundOnBtn" names the owner where two owners share a key.
        bool ownerNamed = name.rfind(owner + ".", 0) == 0;
        // The whole name is tried before the owner is cut off. For "settings.soundOnBtn" the owner
        // "settings" matches as a prefix, and substr(9) leaves "soundOnBtn" to look up among that
        // owner's keys.
        const WidgetEntry* entry = FindKey(entries, name);
        if (!entry && ownerNamed) entry = FindKey(entries, name.substr(owner.size() + 1));
        if (entry) {
            engine::Button* button = ButtonOf(*entry);
            if (!button) return fail("\"" + name + "\" of " + owner + " is not a button");
            found.push_back(button);
            // The first owner with the key wins, so a later owner's equal key needs the owner's
            // name in front.
            break;
        }
    }
    // A dotted name can only be a widget key, so it fails here and is never tried as a node name.
    bool isPath = name.find('.') != std::string::npos;
    if (found.empty() && isPath) return fail("no widget key \"" + name + "\" (see dump)");
    if (found.empty()) {
        engine::Node* root = &e.scenes.SceneRoot();
        std::string buttonName = name;
        // For "factory:3/buy" the slash is at 9, so substr(8, 1) gives the ID "3" and the rest,
        // "buy", is searched below that factory's node alone. Without a slash or a known ID the
        // factory stays null.
        if (name.rfind("factory:", 0) == 0) {
            size_t slash = name.find('/');
            game::Factory* factory = nullptr;
            if (slash != std::string::npos)
                if (auto id = ParseFactoryId(name.substr(8, slash - 8))) factory = FactoryById(*id);
            if (!factory) return fail("no factory button \"" + name + "\"");
            root = &factory->node();
            buttonName = name.substr(slash + 1);
        }
        FindButtons(*root, buttonName, found);
        // Nodes under the persistent root lie outside the scene's tree and need their own search,
        // but not when the search is confined to one factory.
        if (root == &e.scenes.SceneRoot())
            FindButtons(e.scenes.PersistentRoot(), buttonName, found);
    }
    if (found.empty()) return fail("no button \"" + name + "\"");
    if (found.size() > 1) return fail("more than one button \"" + name + "\"");
    return found.front();
}
}  // namespace

std::optional<engine::Vec3> TargetPixel(engine::Engine& e, const std::string& target,
                                        std::string& error) {
    engine::Camera* camera = e.MainCamera();
    // The camera is required for every target, even a button, whose position needs no projection.
    if (!camera) {
        error = "the scene has no camera";
        return std::nullopt;
    }
    engine::Node* node = nullptr;
    std::optional<engine::Vec3> aim;
    if (target == "marker") {
        auto* world = e.scenes.SceneRoot().GetComponentInChildren<game::WorldController>();
        if (!world) {
            error = "no entry marker: the scene is " + e.scenes.SceneName();
            return std::nullopt;
        }
        node = world->newFactoryBtn;
    } else if (target == "office") {
        auto* controller = e.scenes.SceneRoot().GetComponentInChildren<game::MainController>();
        if (!controller || !controller->shop) {
            error = "no office: the scene is " + e.scenes.SceneName();
            return std::nullopt;
        }
        node = &controller->shop->node();
    } else if (target.rfind("factory:", 0) == 0 && target.find('/') == std::string::npos) {
        // A name with a slash means a button inside the factory and goes to the last branch. The
        // factory comes from the game data, not from the scene, so the scene's name is checked as
        // well.
        game::Factory* factory = nullptr;
        if (auto id = ParseFactoryId(target.substr(8))) factory = FactoryById(*id);
        if (!factory || e.scenes.SceneName() != "FactoryScene") {
            error = "no factory \"" + target.substr(8) + "\" in this location";
            return std::nullopt;
        }
        node = &factory->node();
    } else if (target == "balloon" || target == "coin") {
        node = target == "balloon" ? FlyingBalloon(e) : FirstCoin(e);
        if (!node) {
            error = "no " + target + " in the sky now";
            return std::nullopt;
        }
        aim = ColliderCentre(*node);
    } else {
        // A control, pressed where a finger would press it whatever it shows: grey and
        // covered ones too, so that the game's answer to them can be seen.
        if (!FindButton(e, target, error)) {
            error = "unknown target \"" + target +
                    "\" (marker, office, factory:ID, balloon, coin, or a button's key)";
            return std::nullopt;
        }
        engine::Button* button = ShownButton(e, target, error);
        if (!button) return std::nullopt;
        // The widget's rectangle is used directly as screen pixels, so its centre skips the camera
        // projection that world targets go through.
        return OnScreen(e, target, button->Rect().Center(), error);
    }
    // Only the balloon and the coin set an aim point; the other world targets use their node's
    // position.
    return OnScreen(e, target, camera->WorldToScreenPoint(aim ? *aim : node->WorldPosition()),
                    error);
}

engine::Button* ShownButton(engine::Engine& e, const std::string& name, std::string& error) {
    engine::Button* button = FindButton(e, name, error);
    // An inactive ancestor hides the button too, even when its own node is active.
    if (button && !button->node().ActiveInHierarchy()) {
        error = "button \"" + name + "\" is hidden";
        return nullptr;
    }
    return button;
}

engine::Button* PressableButton(engine::Engine& e, const std::string& name, std::string& error) {
    engine::Button* button = ShownButton(e, name, error);
    if (!button) return nullptr;
    if (!button->interactable) {
        error = "button \"" + name + "\" is not interactable";
        return nullptr;
    }
    // Only the centre is tested: a button overlapped at its edge still passes, and one covered
    // just at the middle does not.
    engine::Widget* top = e.ui.TopmostAt(button->Rect().Center());
    if (top != button) {
        error = "button \"" + name + "\" is covered by \"" + (top ? top->node().name : "?") + "\"";
        return nullptr;
    }
    return button;
}

}  // namespace driver
