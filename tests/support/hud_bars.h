#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"

namespace testing_support {

// The factory scene's HUD bars as a player sees them now, each shown part by its path: the top
// one (money, settings, sound, boosts, city and production progress) and the bottom buttons.
// What floats over the world (balloons, labels) must leave them clear.
inline std::vector<std::pair<std::string, engine::ScreenRect>> HudBars(engine::Engine& e) {
    std::vector<std::pair<std::string, engine::ScreenRect>> bars;
    auto add = [&](engine::Node& root, const char* path) {
        engine::Node* node = root.Find(path);
        if (!node || !node->ActiveInHierarchy()) return;
        if (auto* widget = node->GetComponent<engine::Widget>())
            bars.emplace_back(path, widget->Rect());
    };
    for (const char* path :
         {"HUD/MoneyBar", "HUD/ConstructionProgress", "HUD/ProductionProgress", "HUD/SettingsBtn",
          "HUD/SpeedUpBtn", "HUD/SpeedUpBlock", "HUD/MoneyUpBtn", "HUD/MoneyUpBlock",
          "HUD/TapSpeedBtn", "HUD/StatisticsBtn", "HUD/MoneyRVBtn"})
        add(e.scenes.SceneRoot(), path);
    for (const char* path : {"Core/AudioController/SoundOnBtn", "Core/AudioController/SoundOffBtn"})
        add(e.scenes.PersistentRoot(), path);
    return bars;
}

}  // namespace testing_support
