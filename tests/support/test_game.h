#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/cargotown/driver.h"
#include "engine/build_paths.h"
#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// A headless run of the real game on a fresh data folder, driven by driver commands.
class TestGame {
  public:
    // `seed` writes save keys before the game starts, as a save from an earlier run.
    explicit TestGame(const std::function<void(platform::SaveStore&)>& seed = {},
                      const std::string& contentDir = engine::build_paths::ContentDir(),
                      const std::string& epoch = "2026-06-01T12:00:00") {
        if (seed) {
            auto store = platform::SqliteSaveStore::Open(dir.File(platform::kSaveFileName)).store;
            seed(*store);
        }
        driver::Options options;
        options.headless = true;
        options.dataDir = dir.path();
        options.contentDir = contentDir;
        options.epoch = epoch;
        options.seed = 1;
        options.debug = true;  // the debug money buttons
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
    // The driver's `events` lines as printed: "params" is a list of [name, kind, value].
    std::vector<nlohmann::ordered_json> RawEvents() {
        std::vector<nlohmann::ordered_json> events;
        std::istringstream lines(Run("events"));
        for (std::string line; std::getline(lines, line);)
            events.push_back(nlohmann::ordered_json::parse(line));
        return events;
    }
    // The same events with "params" as an object of name to value, for lookups by name.
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> events;
        for (auto& raw : RawEvents()) {
            nlohmann::json event{{"name", raw["name"]}, {"params", nlohmann::json::object()}};
            for (auto& param : raw["params"])
                event["params"][param[0].get<std::string>()] = param[2];
            events.push_back(std::move(event));
        }
        return events;
    }
    engine::Engine& engine() { return game->session().engine(); }
    driver::Session& session() { return game->session(); }
    // Enters the location from the world map.
    void Enter() { Run("step 1\ntap marker\nstep 2"); }
    // Writes keys into the save of the running game, then relaunches the game on it: for saves
    // that need the loaded content to be written.
    void RelaunchWith(const std::function<void(platform::SaveStore&)>& edit) {
        edit(session().save());
        Run("restart\nstep 2");
    }

    TempDir dir;
    std::unique_ptr<driver::Driver> game;
};

// The parameters of each event of `name` among `events`, in either form TestGame gives them.
template <class Json>
std::vector<Json> ParamsOf(const std::vector<Json>& events, const std::string& name) {
    std::vector<Json> params;
    for (const Json& e : events)
        if (e["name"] == name) params.push_back(e["params"]);
    return params;
}

// The shipped content with location 0 replaced by the small level of tests/fixtures: three
// house slots for a three-stage ladder and one factory.
class SmallLevelContent {
  public:
    SmallLevelContent() {
        namespace fs = std::filesystem;
        fs::copy(engine::build_paths::ContentDir(), dir.path(), fs::copy_options::recursive);
        fs::copy_file(
            std::string(engine::build_paths::SourceDir()) + "/tests/fixtures/small_level.json",
            dir.File("levels/level0.json"), fs::copy_options::overwrite_existing);
    }
    const std::string& path() const { return dir.path(); }

  private:
    TempDir dir;
};

}  // namespace testing_support
