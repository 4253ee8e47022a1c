#pragma once
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/cargotown/driver.h"
#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// A headless run of the real game on a fresh data folder, driven by driver commands.
class TestGame {
  public:
    // `seed` writes save keys before the game starts, as a save from an earlier run.
    explicit TestGame(const std::function<void(platform::SaveStore&)>& seed = {}) {
        if (seed) {
            auto store = platform::SqliteSaveStore::Open(dir.File(platform::kSaveFileName)).store;
            seed(*store);
        }
        driver::Options options;
        options.headless = true;
        options.dataDir = dir.path();
        options.contentDir = CARGOTOWN_CONTENT_DIR;
        options.epoch = "2026-06-01T12:00:00";
        options.seed = 1;
        game = std::make_unique<driver::Driver>(options);
    }

    // Runs commands (one per line) and returns what they printed.
    std::string Run(const std::string& commands) {
        std::istringstream in(commands);
        std::ostringstream out;
        game->Run(in, out);
        return out.str();
    }
    nlohmann::json Dump() { return nlohmann::json::parse(Run("dump")); }
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> events;
        std::istringstream lines(Run("events"));
        for (std::string line; std::getline(lines, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
    engine::Engine& engine() { return game->session().engine(); }
    driver::Session& session() { return game->session(); }
    // Enters the location from the world map.
    void Enter() { Run("step 1\ntap marker\nstep 2"); }

    TempDir dir;
    std::unique_ptr<driver::Driver> game;
};

}  // namespace testing_support
