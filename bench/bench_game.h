#pragma once
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/cargotown/driver.h"
#include "engine/build_paths.h"
#include "game/progression/game_data.h"

namespace bench {

// A headless game in location 0 past the tutorial, relaunched on a save that `seed` filled
// further; ":memory:" keeps the save in memory so that a figure measures the game.
inline std::unique_ptr<driver::Driver> StartGame(
    const std::string& dataDir, const std::function<void(platform::SaveStore&)>& seed) {
    driver::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = engine::build_paths::ContentDir();
    options.epoch = "2026-06-01T12:00:00";
    auto game = std::make_unique<driver::Driver>(options);
    platform::SaveStore& save = game->session().save();
    save.Save("isActiveFactory", true);
    save.Save("tutorialLevel", int32_t{6});
    if (seed) seed(save);
    std::ostringstream out;
    std::istringstream in("restart\nstep 2\n");
    game->Run(in, out);
    return game;
}

// The heavy town: every factory of the location owned at level 50, and 52 office trucks.
inline void SaveHeavyTown(platform::SaveStore& save) {
    size_t n = game::GameData::gameData->factories.size();
    std::vector<int32_t> all;
    for (size_t i = 0; i < n; ++i) all.push_back(static_cast<int32_t>(i));
    save.Save("ownFactories", all);
    save.Save("factoriesLevels", std::vector<int32_t>(n, 50));
    save.Save("shopTrucksAmount", int32_t{52});
}

}  // namespace bench
