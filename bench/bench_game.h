#pragma once
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "apps/cargotown/driver.h"

namespace bench {

// A headless game in location 0 past the tutorial, relaunched on a save that `seed` filled
// further; ":memory:" keeps the save in memory so that a figure measures the game.
inline std::unique_ptr<driver::Driver> StartGame(
    const std::string& dataDir, const std::function<void(platform::SaveStore&)>& seed) {
    driver::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = CARGOTOWN_CONTENT_DIR;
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

}  // namespace bench
