#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "engine/content_error.h"
#include "engine/engine.h"
#include "game/content_check.h"
#include "game/game.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/house.h"
#include "game/production/shop.h"
#include "game/progression/level.h"
#include "game/progression/main_controller.h"
#include "tests/support/finders.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_game.h"

namespace {

// Every content file loads and passes the loader's checks.
TEST(ContentTest, EveryFileOfTheContentFolderLoads) {
    engine::Engine e(engine::EngineSettings{engine::build_paths::ContentDir()});
    game::RegisterGameComponents(e.registry);
    int checked = 0;
    for (auto& entry :
         std::filesystem::recursive_directory_iterator(engine::build_paths::ContentDir())) {
        std::filesystem::path relative =
            std::filesystem::relative(entry.path(), engine::build_paths::ContentDir());
        // Plain data files: the settings, the interface kit's tables and the text tables.
        bool plain =
            relative == "settings.json" || *relative.begin() == "ui" || *relative.begin() == "text";
        if (entry.path().extension() != ".json" || plain) continue;
        std::string name = relative.replace_extension("").string();
        EXPECT_NO_THROW(e.resources.Template(name)) << name;
        ++checked;
    }
    EXPECT_GE(checked, 11);
}

// Each location's level description, entered for real, has what the game expects of it.
TEST(ContentTest, EveryLocationEntersWithACompleteLevelDescription) {
    for (int32_t location = 0; location < 6; ++location) {
        testing_support::TestGame game(
            [&](platform::SaveStore& save) { save.Save("currentLevel", location); });
        game.Enter();
        auto* controller = testing_support::FindOne<game::MainController>(game.engine());
        ASSERT_NE(controller, nullptr) << location;
        game::Level& level = *controller->currentLevel;
        const auto& data = *game::GameData::gameData;
        size_t slots = level.cityHouses->ChildCount();
        EXPECT_EQ(slots, data.cityDeliveriesLevels.size()) << location;
        EXPECT_EQ(level.emptySpots->ChildCount(), slots - 1) << location;
        EXPECT_GE(controller->finalTutorial.size(), 6u);
        EXPECT_LE(level.tutorialSteps.size(), controller->tutorialSteps.size());
        EXPECT_EQ(level.factories.size(), data.factories.size());
        for (size_t i = 0; i < level.factories.size(); ++i) {
            EXPECT_EQ(level.factories[i]->factoryID, static_cast<int>(i));
            EXPECT_EQ(level.factories[i]->trucksAmount, 0)
                << "an unowned factory must start without trucks";
            EXPECT_GE(level.factories[i]->pathForward->ChildCount(), 2u);
            EXPECT_GE(level.factories[i]->pathBack->ChildCount(), 2u);
            EXPECT_LT(level.factories[i]->maxLevel, data.factoryNewTruckLevels.back());
        }
        EXPECT_EQ(level.shop->shopLevels->ChildCount(), 3u);
        for (size_t i = 0; i < slots; ++i)
            EXPECT_GE(level.cityHouses->Child(i)
                          ->Child(0)
                          ->GetComponent<game::House>()
                          ->levels->ChildCount(),
                      2u);
        EXPECT_NE(game.Dump()["playerData"]["currentLevel"], nullptr);
        EXPECT_EQ(game.Run("wait 30"), "") << location;
    }
}

// The text tables stay complete: a key another language has missing from one table stops the
// game at start, and a text the content shows without a translation fails the content check;
// both name the table and the text.
TEST(ContentTest, ATextTableMissingATranslationIsRefused) {
    using nlohmann::json;
    struct Case {
        const char* table;
        std::function<void(json&)> edit;
        const char* says;
    };
    const Case cases[] = {
        {"fr", [](json& t) { t.erase("Settings"); }, "no translation of \"Settings\", which "},
        // A label's text that neither table has.
        {"de fr", [](json& t) { t.erase("Settings"); },
         "no translation of \"Settings\", shown by "},
        {"de", [](json& t) { t.erase("Grain Farm"); }, "no translation of \"Grain Farm\""},
        // A text only the code writes is a key of one table: the other must have it too.
        {"de", [](json& t) { t.erase("No video right now"); },
         "no translation of \"No video right now\", which "},
        {"fr", [](json& t) { t["Lvl.{0}"] = "Niv."; }, "same values and sprite tags"},
        {"de", [](json& t) { t["Upgrade {0}"] = "{1} ausbauen"; }, "same values and sprite tags"},
        {"fr", [](json& t) { t["Settings"] = 7; }, "expected a text"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content;
        std::filesystem::copy(engine::build_paths::ContentDir(), content.path(),
                              std::filesystem::copy_options::recursive);
        std::string file;
        for (const char* code : {"de", "fr"}) {
            if (std::string(c.table).find(code) == std::string::npos) continue;
            std::string path = content.File(std::string("text/") + code + ".json");
            json table = json::parse(std::ifstream(path));
            c.edit(table);
            std::ofstream(path) << table.dump(2);
            if (file.empty()) file = path;  // the table named first
        }
        engine::ComponentRegistry registry;
        engine::Resources resources(content.path(), registry);
        try {
            game::CheckTexts(resources);
            game::CheckShownTexts(resources);
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    engine::ComponentRegistry registry;
    engine::Resources shipped(engine::build_paths::ContentDir(), registry);
    EXPECT_NO_THROW(game::CheckTexts(shipped));
    EXPECT_NO_THROW(game::CheckShownTexts(shipped));
}

}  // namespace
