#include <gtest/gtest.h>

#include <functional>

#include "game/ads/sdk_manager.h"
#include "game/engagement/balloon.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/level.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/sound/audio_controller.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/input_controller.h"
#include "game/ui/refusal_notice.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::GameData;
using game::MainController;
using game::PlayerData;
using testing_support::FindOne;
using testing_support::TestGame;

// Runs in tenths of a second until `done` holds; false when `seconds` pass first.
bool RunUntil(TestGame& game, const std::function<bool()>& done, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (done()) return true;
        game.Run("wait 0.1");
    }
    return done();
}

// The index of the one highlight shown, or -1.
int ShownHighlight(const MainController& mc) {
    int shown = -1;
    for (size_t i = 0; i < mc.tutorialSteps.size(); ++i)
        if (mc.tutorialSteps[i]->ActiveInHierarchy()) {
            EXPECT_EQ(shown, -1) << "two highlights at once";
            shown = static_cast<int>(i);
        }
    return shown;
}

bool BoostButtonsShown() {
    GameData& data = *GameData::gameData;
    bool shown = data.speedUpBtn->ActiveInHierarchy();
    EXPECT_EQ(data.moneyUpBtn->ActiveInHierarchy(), shown);
    EXPECT_EQ(data.moneyRVBtn->ActiveInHierarchy(), shown);
    return shown;
}

bool BalloonInTheSky(TestGame& game) {
    return FindOne<game::Balloon>(game.engine()) != nullptr;
}

// A player on a new save, by taps and button presses alone, from the first step to the end.
TEST(TutorialTest, ANewSaveIsPlayedThroughEveryStepByTouchAlone) {
    TestGame game;
    game.Enter();
    auto* mc = FindOne<MainController>(game.engine());
    auto* gui = FindOne<game::GameGUI>(game.engine());
    PlayerData& player = *PlayerData::playerData;
    auto level = [&] { return player.tutorialLevel; };
    ASSERT_EQ(level(), 0);
    EXPECT_EQ(ShownHighlight(*mc), 0);
    EXPECT_FALSE(BoostButtonsShown());

    // 0: buy the first factory.
    EXPECT_EQ(game.Run("click factory:0/BuyBtn"), "");
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(ShownHighlight(*mc), 1);
    game.Run("tap factory:0");
    EXPECT_FALSE(gui->isFactoryOpen);  // no panel before step 2

    // 1: the first goods reach the office.
    ASSERT_TRUE(RunUntil(
        game, [&] { return level() == 2; }, 60));
    EXPECT_EQ(ShownHighlight(*mc), 2);

    // 2: upgrade the factory; its manager is covered and the office does not open yet.
    game.Run("tap office");
    EXPECT_FALSE(gui->isShopOpen);
    game.Run("tap factory:0");
    ASSERT_TRUE(gui->isFactoryOpen);
    EXPECT_TRUE(gui->factoryPanel->managerHidePanel->ActiveInHierarchy());
    EXPECT_EQ(game.Run("click FactoryUpgradeBtn"), "");
    EXPECT_EQ(level(), 3);
    EXPECT_EQ(game.Run("click CloseFactoryBtn\nstep 2"), "");
    EXPECT_EQ(ShownHighlight(*mc), 3);

    // 3: upgrade the office; a factory tap opens nothing at this step.
    game.Run("tap factory:0");
    EXPECT_FALSE(gui->isFactoryOpen);
    game.Run("tap office");
    ASSERT_TRUE(gui->isShopOpen);
    EXPECT_EQ(game.Run("click WrappingBtn"), "");
    EXPECT_EQ(level(), 4);
    EXPECT_EQ(game.Run("click CloseShopBtn\nstep 2"), "");
    EXPECT_EQ(ShownHighlight(*mc), 4);
    // Balloons were held back on this first location until now; the next step lets one fly.
    EXPECT_FALSE(BalloonInTheSky(game));
    ASSERT_TRUE(RunUntil(
        game, [&] { return BalloonInTheSky(game); }, 45));

    // 4: the twelfth delivery, not the eleventh, completes the step.
    ASSERT_TRUE(RunUntil(
        game, [&] { return player.deliveriesAmount >= 11; }, 300));
    EXPECT_EQ(player.deliveriesAmount, 11);
    EXPECT_EQ(level(), 4);
    EXPECT_EQ(mc->tutorialDeliveries->text, "11 / 12");  // the step shows its count
    ASSERT_TRUE(RunUntil(
        game, [&] { return level() == 5; }, 60));
    EXPECT_EQ(player.deliveriesAmount, 12);
    const game::AudioController& sound = *game::AudioController::auduiController;
    EXPECT_EQ(sound.popupSource->lastClip, sound.factoryReadySound);
    EXPECT_EQ(ShownHighlight(*mc), 5);
    EXPECT_FALSE(BoostButtonsShown());

    // 5: close the last highlight.
    game::SDKManager::sdkManager->adsTimer = 50;
    EXPECT_EQ(game.Run("click TutorialCloseBtn5"), "");
    EXPECT_EQ(level(), 6);
    // The tutorial's end tells, once, that holding speeds a building up.
    const game::RefusalNotice& hint = *game::RefusalNotice::refusalNotice;
    EXPECT_TRUE(hint.toast->activeSelf());
    EXPECT_EQ(hint.text->text, "Hold a building to make it work faster");
    EXPECT_EQ(ShownHighlight(*mc), -1);
    EXPECT_EQ(game::SDKManager::sdkManager->adsTimer, 0);
    EXPECT_TRUE(BoostButtonsShown());

    std::vector<std::string> steps;
    for (auto& e : game.Events())
        if (e["name"] == "tutorial") {
            EXPECT_EQ(e["params"]["stepNumber"], static_cast<int>(steps.size()) + 1);
            steps.push_back(e["params"]["step"]);
        }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "01_buy_first_production", "02_wait_for_first_material", "03_upgrade_mine",
                         "04_upgrade_office", "05_20_deliveries", "06_tutorial_is_over"}));

    game.Run("restart\nstep 2");
    EXPECT_EQ(PlayerData::playerData->tutorialLevel, 6);
    EXPECT_EQ(ShownHighlight(*FindOne<MainController>(game.engine())), -1);
    EXPECT_TRUE(BoostButtonsShown());
}

// The first hint's arrow stands over the price sign it means, clear of the other signs, on a
// 9:16 and a 9:19.5 phone.
TEST(TutorialTest, TheFirstHintsArrowStandsJustAboveTheSignItMeans) {
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        TestGame game;
        game.Enter();
        engine::Engine& e = game.engine();
        e.screenWidth = width;
        e.screenHeight = height;
        engine::Node* hint =
            FindOne<MainController>(e)->currentLevel->tutorialSteps[0]->Find("Arrow");
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->ActiveInHierarchy());
        engine::Vec3 arrow = hint->GetComponent<engine::Image>()->Rect().Center();
        const auto& factories = GameData::gameData->factories;
        engine::ScreenRect sign = factories[0]->buyBtn->Rect();
        EXPECT_GE(arrow.x, sign.left);
        EXPECT_LE(arrow.x, sign.left + sign.width);
        EXPECT_LT(arrow.y, sign.top + sign.height * 0.25f);  // over the sign's top,
        EXPECT_GT(arrow.y, sign.top - sign.height);          // not far above it
        for (size_t i = 1; i < factories.size(); ++i)
            EXPECT_FALSE(factories[i]->buyBtn->Rect().Contains(arrow)) << "on the sign of " << i;
    }
}

TEST(TutorialTest, ARelaunchResumesAtTheSavedStepWithItsHighlight) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{3});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
    });
    game.Run("step 2");
    EXPECT_EQ(ShownHighlight(*FindOne<MainController>(game.engine())), 3);
    EXPECT_FALSE(BoostButtonsShown());
}

TEST(TutorialTest, LaterLocationsRaiseTheCounterSilentlyAndAnyCloseButtonEndsTheCurrentStep) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("currentLevel", int32_t{1});
        save.Save("tutorialLevel", int32_t{6});
        save.Save("moneyAmount", 1e6);
        save.Save("isActiveFactory", true);
    });
    game.Run("step 2");
    game.Events();
    EXPECT_EQ(game.Run("click factory:0/BuyBtn"), "");
    EXPECT_EQ(PlayerData::playerData->tutorialLevel, 7);
    for (auto& e : game.Events()) EXPECT_NE(e["name"], "tutorial");

    // A close button completes whatever step is current.
    auto* mc = FindOne<MainController>(game.engine());
    PlayerData::playerData->tutorialLevel = 2;
    mc->RefreshTutorial();
    mc->CloseTutorial(5);
    EXPECT_EQ(PlayerData::playerData->tutorialLevel, 3);
    EXPECT_EQ(ShownHighlight(*mc), 3);
    EXPECT_EQ(game.session().save().Get<int32_t>("tutorialLevel", 0), 3);
}

// Scenes that choose the tutorial's touch variant: it opens panels only from step 4 on, and its
// press on the balloon layer catches balloons.
TEST(TutorialTest, TheTutorialTouchVariantOpensPanelsFromStepFourAndCatchesBalloons) {
    for (int32_t step : {3, 4}) {
        TestGame game([&](platform::SaveStore& save) {
            save.Save("currentLevel", int32_t{1});
            save.Save("tutorialLevel", step);
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        auto* plain = FindOne<game::InputController>(game.engine());
        auto* variant = plain->node().AddComponent<game::InputControllerTutorial>();
        variant->gameGUI = plain->gameGUI;
        variant->buildingsMask = plain->buildingsMask;
        variant->balloonMask = plain->balloonMask;
        plain->enabled = false;
        game.engine().QueueStart(*variant);

        ASSERT_TRUE(RunUntil(
            game, [&] { return BalloonInTheSky(game); }, 45));
        std::string out;
        for (int i = 0; i < 400 && PlayerData::playerData->balloons == 0; ++i)
            out = game.Run("tap balloon\nstep 5");
        EXPECT_EQ(PlayerData::playerData->balloons, 1) << out;

        game.Run("tap factory:0");
        EXPECT_EQ(FindOne<game::GameGUI>(game.engine())->isFactoryOpen, step >= 4) << step;
    }
}

TEST(TutorialTest, TheDeliveryThatCompletesTheCityShowsItsLocationsFinalPanel) {
    for (int32_t location : {0, 2, 5}) {
        TestGame game([&](platform::SaveStore& save) {
            save.Save("currentLevel", location);
            save.Save("tutorialLevel", int32_t{6});
            save.Save("cityLevel", int32_t{5});
            save.Save("deliveriesAmount", int32_t{99});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        auto* mc = FindOne<MainController>(game.engine());
        ASSERT_TRUE(mc->isConstruction);
        mc->SuccessfulDelivery(nullptr, 1.0);
        for (size_t i = 0; i < mc->finalTutorial.size(); ++i)
            EXPECT_EQ(mc->finalTutorial[i]->ActiveInHierarchy(),
                      static_cast<int32_t>(i) == location)
                << location;
        std::string close = "FinalTutorialCloseBtn" + std::to_string(location);
        EXPECT_EQ(game.Run("click " + close), "");
        EXPECT_FALSE(mc->finalTutorial[static_cast<size_t>(location)]->ActiveInHierarchy());
        EXPECT_FALSE(mc->isConstruction);
    }
}

}  // namespace

namespace {

// The office step ends when an office refresh finds exactly one office upgrade bought: at the
// upgrade itself, or when the scene starts on a save that holds it. A save with more bought never
// ends it that way, nor does any other step. What the start decides is saved.
TEST(TutorialTest, TheOfficeStepEndsOnExactlyOneOfficeUpgrade) {
    const struct {
        int32_t step;
        const char* department;
        int32_t level;
        int32_t after;
    } cases[] = {
        {3, "wrappingLevel", 1, 4},        {3, "shopTrucksAmount", 3, 4},
        {3, "vacuumPackagingLevel", 1, 4}, {3, "stockLevel", 2, 3},
        {3, "shopTrucksAmount", 4, 3},     {3, "loaderLevel", 0, 3},
        {2, "wrappingLevel", 1, 2},
    };
    for (const auto& c : cases) {
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", c.step);
            save.Save(c.department, c.level);
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        SCOPED_TRACE(testing::Message()
                     << "step " << c.step << ", " << c.department << " " << c.level);
        EXPECT_EQ(PlayerData::playerData->tutorialLevel, c.after);
        game.Run("restart\nstep 2");
        EXPECT_EQ(PlayerData::playerData->tutorialLevel, c.after);
        EXPECT_EQ(ShownHighlight(*FindOne<MainController>(game.engine())), c.after);
    }
}

// Goods reaching the office end the waiting step only: before it (a factory other than the first
// bought) and after it they change nothing.
TEST(TutorialTest, OnlyTheWaitingStepEndsWithTheFirstGoods) {
    const struct { int32_t step, after; } cases[] = {{0, 0}, {1, 2}, {2, 2}};
    for (const auto& c : cases) {
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", c.step);
            save.Save("ownFactories", std::vector<int32_t>{1});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        PlayerData& player = *PlayerData::playerData;
        ASSERT_TRUE(RunUntil(
            game, [&] { return player.packagesInStock > 0; }, 120))
            << c.step;
        EXPECT_EQ(player.tutorialLevel, c.after) << c.step;
    }
}

// The boost and free-money buttons show at the scene's start from step 6 of the saved tutorial.
TEST(TutorialTest, TheBoostButtonsShowAtStartFromTheLastStep) {
    for (int32_t step : {4, 5, 6, 7}) {
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", step);
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        EXPECT_EQ(BoostButtonsShown(), step >= 6) << step;
    }
}

}  // namespace
