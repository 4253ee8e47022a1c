#include <gtest/gtest.h>

#include <filesystem>

#include "engine/build_paths.h"
#include "engine/engine.h"
#include "game/game.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/house.h"
#include "game/production/shop.h"
#include "game/progression/level.h"
#include "game/progression/main_controller.h"
#include "tests/support/finders.h"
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
        // Plain data files: the settings and the interface kit's tables.
        bool plain = relative == "settings.json" || *relative.begin() == "ui";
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

}  // namespace
