#include <gtest/gtest.h>

#include "engine/camera.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/progression/main_controller.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::FindOne;
using testing_support::TestGame;

std::unique_ptr<TestGame> OwnedFactoryScene(int tutorialLevel) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{tutorialLevel});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
    });
    game->Run("step 2");
    return game;
}

TEST(TouchTest, HoldingAFactoryMakesItWorkUntilTheRelease) {
    auto game = OwnedFactoryScene(6);
    game::Factory& factory = *game::GameData::gameData->factories[0];
    auto& e = game->engine();
    auto pixel = *e.MainCamera()->WorldToScreenPoint(factory.node().WorldPosition());
    e.input.QueuePress(pixel.x, pixel.y);
    game->Run("wait 0.2");
    EXPECT_FALSE(factory.IsWorking());
    game->Run("wait 0.2");
    EXPECT_TRUE(factory.IsWorking());
    game->Run("release\nstep 1");
    EXPECT_FALSE(factory.IsWorking());
}

TEST(TouchTest, ATapOpensAPanelOnlyPastItsTutorialStep) {
    struct Case {
        int tutorialLevel;
        bool factoryOpens;
        bool officeOpens;
    };
    for (Case c :
         {Case{0, false, false}, Case{2, true, false}, Case{3, false, true}, Case{6, true, true}}) {
        auto game = OwnedFactoryScene(c.tutorialLevel);
        auto* gui = FindOne<game::GameGUI>(game->engine());
        game->Run("tap factory:0");
        EXPECT_EQ(gui->isFactoryOpen, c.factoryOpens) << c.tutorialLevel;
        if (gui->isFactoryOpen) gui->CloseFactoryInfo();
        game->Run("tap office");
        EXPECT_EQ(gui->isShopOpen, c.officeOpens) << c.tutorialLevel;
    }
}

TEST(TouchTest, HoldingTheOfficeTriplesItsLoadingOnly) {
    auto game = OwnedFactoryScene(6);
    game::Shop& shop = *FindOne<game::MainController>(game->engine())->shop;
    game::PlayerData::playerData->AddPackages(5);
    game->Run("hold office 1");
    EXPECT_FALSE(shop.IsWorking());
    auto& e = game->engine();
    auto pixel = *e.MainCamera()->WorldToScreenPoint(shop.node().WorldPosition());
    e.input.QueuePress(pixel.x, pixel.y);
    game->Run("wait 0.5");
    EXPECT_TRUE(shop.IsWorking());
}

}  // namespace
