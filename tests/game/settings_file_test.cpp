#include <gtest/gtest.h>

#include <string>

#include "engine/content_error.h"
#include "game/game.h"
#include "tests/support/temp_dir.h"

namespace {

// The engine's settings from settings.json: the fixed step, read when it is one the game can
// run with, inside its band and at its edges.
TEST(SettingsFileTest, AFixedStepInsideItsBandIsTaken) {
    struct Case {
        const char* settings;
        float step;
    };
    for (Case c :
         {Case{R"({"fixedTimestep": 0.02})", 0.02f}, Case{"{}", 0.02f},
          Case{R"({"fixedTimestep": 0.001})", 0.001f}, Case{R"({"fixedTimestep": 0.1})", 0.1f}}) {
        testing_support::TempDir dir;
        dir.Write("settings.json", c.settings);
        EXPECT_FLOAT_EQ(game::LoadSettings(dir.path()).stepLength, c.step) << c.settings;
    }
}

// Anything else is refused by file and field: a step at which the game would never advance
// or would run away, a text, and a file that is not an object of the known settings.
TEST(SettingsFileTest, ASettingsFileOutsideItsSchemaIsRefused) {
    struct Case {
        const char* settings;
        const char* at;
    };
    for (Case c :
         {Case{R"({"fixedTimestep": 1e300})", "$.fixedTimestep"},
          Case{R"({"fixedTimestep": 0})", "$.fixedTimestep"},
          Case{R"({"fixedTimestep": -0.02})", "$.fixedTimestep"},
          Case{R"({"fixedTimestep": 0.0005})", "$.fixedTimestep"},
          Case{R"({"fixedTimestep": 0.2})", "$.fixedTimestep"},
          Case{R"({"fixedTimestep": "0.02"})", "$.fixedTimestep"},
          Case{R"({"fixedTimestep": null})", "$.fixedTimestep"}, Case{"[]", "$"}, Case{"0.02", "$"},
          Case{"", "$"}, Case{R"({"fixedTimeStep": 0.02})", "$.fixedTimeStep"}}) {
        testing_support::TempDir dir;
        dir.Write("settings.json", c.settings);
        try {
            game::LoadSettings(dir.path());
            ADD_FAILURE() << "accepted " << c.settings;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()).find(dir.File("settings.json") + ": " + c.at + ": "),
                      0u)
                << e.what();
        }
    }
}

}  // namespace
