/*
 * Checks what the game remembers and what it resets: first launch and relaunch, the save file,
 * time away, the stages of the city, stock and money limits, and the move to the next location.
 * Most tests write a save, let the game load it, and then play through commands or hand deliveries
 * straight to the controller. Results are compared in the live player data and often again in the
 * save or after a restart, because a value can be right in memory and still be lost. Writes to the
 * save must come before the scene that reads them is entered.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/build_paths.h"
#include "game/location/main_controller.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "tests/support/finders.h"
#include "tests/support/run_command.h"
#include "tests/support/test_game.h"

namespace {

using game::GameData;
using game::MainController;
using game::PlayerData;
using testing_support::FindOne;
using testing_support::TestGame;

// Collects the step names in the order in which they were reported and skips other events. It also
// checks the first-launch mark on each step, where a mismatch fails the test but lets the
// collection go on.
std::vector<std::string> FunnelSteps(const std::vector<nlohmann::json>& events, int firstStart) {
    std::vector<std::string> steps;
    for (auto& e : events)
        if (e["name"] == "technical") {
            EXPECT_EQ(e["params"]["first_start"], firstStart) << e.dump();
            steps.push_back(e["params"]["step_name"]);
        }
    return steps;
}

// A first launch stops at the map, while a relaunch skips it because the save says that a location
// is active. That is why the second list of steps lacks "02_set_world" and carries a first-launch
// mark of 0.
TEST(LaunchTest, FirstLaunchShowsTheMapThenEntersWithDefaultsAndARelaunchGoesStraightIn) {
    TestGame game;
    EXPECT_EQ(game.Dump()["scene"], "World");
    game.Enter();
    auto dump = game.Dump();
    ASSERT_EQ(dump["scene"], "FactoryScene");
    auto& player = dump["playerData"];
    EXPECT_EQ(player["moneyAmount"], 100.0);
    EXPECT_EQ(player["prestige"], 1);
    EXPECT_EQ(player["shopTrucksAmount"], 2);
    EXPECT_EQ(player["shopManagerLevel"], 1);
    size_t n = dump["gameData"]["factories"].size();
    ASSERT_GT(n, 0u);
    // The two lists start differently: factories at level 0, their managers at level 1. The sizes
    // are taken from the loaded content, so adding a factory does not break the test.
    EXPECT_EQ(player["factoriesLevels"], std::vector<int>(n, 0));
    EXPECT_EQ(player["managersLevels"], std::vector<int>(n, 1));
    EXPECT_EQ(player["isActiveFactory"], true);
    EXPECT_EQ(dump["gameGUI"]["shown"]["WelcomePanel"], false);
    std::vector<std::string> first = {"01_app_launch", "02_set_world", "03_factory_loading",
                                      "04_factory_scene_ready", "05_factory_ready"};
    EXPECT_EQ(FunnelSteps(game.Events(), 1), first);

    game.Run("restart\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "FactoryScene");
    std::vector<std::string> again = {"01_app_launch", "03_factory_loading",
                                      "04_factory_scene_ready", "05_factory_ready"};
    // Holds only the steps of the second launch, since Events hands out what was reported after
    // the previous call.
    EXPECT_EQ(FunnelSteps(game.Events(), 0), again);
}

// Reads the file with a separate program while the game is still running, so the keys must already
// be on disk and not just in the game's memory. Where the shell is not installed the test is
// skipped.
TEST(SaveFileTest, TheSaveIsAnSqliteFileTheShellReads) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell";
    TestGame game;
    game.Enter();
    // The single quotes keep the path in one piece for the shell, and the inner ones do the same
    // for the query.
    std::string command = "sqlite3 '" + game.dir.File(platform::kSaveFileName) +
                          "' 'select key from save order by key'";
    auto [keys, status] = testing_support::RunCommand(command);
    ASSERT_EQ(status, 0) << keys;
    EXPECT_NE(keys.find("timesLaunched"), std::string::npos) << keys;
    EXPECT_NE(keys.find("isActiveFactory"), std::string::npos) << keys;
}

// Sets up the driver directly, because the damaged file has to be in place before the first
// launch. The game must still start and play on a new save, name the bad file in its error output,
// and keep the old bytes.
TEST(SaveFileTest, AnUnreadableSaveIsReportedAndLeftUntouched) {
    testing_support::TempDir dir;
    std::string garbage = "this is not a save file\n\x01\x02\x03";
    std::string path = dir.File(platform::kSaveFileName);
    dir.Write(platform::kSaveFileName, garbage);
    driver::Options options;
    options.headless = true;
    options.dataDir = dir.path();
    options.contentDir = engine::build_paths::ContentDir();
    // Capturing starts before the driver is built, as the save is opened, and the error reported,
    // during its launch or run.
    testing::internal::CaptureStderr();
    {
        // Lives in a block of its own, so the game is shut down before the error text and the kept
        // file are examined.
        driver::Driver game(options);
        std::istringstream in("tap marker\nstep 2\nclick DebugMoneyBtn\nwait 5\n");
        std::ostringstream out;
        game.Run(in, out);
        EXPECT_EQ(game.session().engine().scenes.SceneName(), "FactoryScene");
    }
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(path), std::string::npos) << errors;
    // The bytes are kept beside the new save, as they were.
    std::string aside = errors.substr(errors.find("kept as ") + 8);
    aside = aside.substr(0, aside.find(';'));
    // Binary mode, so that the bytes are compared without any translation.
    std::ifstream in(aside, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage) << aside;
}

// One list is shorter than the factory count and is filled up with level 0; the other has seven
// entries and is cut to size. The second expectation, all twos, holds as long as the content has
// at most seven factories.
TEST(LoadTest, StoredLevelListsAreResizedToTheFactoryCount) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("factoriesLevels", std::vector<int32_t>{3, 4, 5});
        save.Save("managersLevels", std::vector<int32_t>{2, 2, 2, 2, 2, 2, 2});
    });
    game.Enter();
    size_t n = GameData::gameData->factories.size();
    std::vector<int32_t> levels = {3, 4, 5}, managers(n, 2);
    levels.resize(n, 0);
    EXPECT_EQ(PlayerData::playerData->factoriesLevels, levels);
    EXPECT_EQ(PlayerData::playerData->managersLevels, managers);
}

// The exit time is placed relative to the time at which the test's clock starts. The third case
// puts it 60 seconds in the future, as after a clock set back, and must count as 0 seconds rather
// than a negative period.
TEST(LoadTest, TheWelcomeBackPeriodRunsFromTheStoredExitTime) {
    struct Case {
        double secondsAway;
        int passed;
    };
    for (Case c : {Case{90, 90}, Case{7230, 7230}, Case{-60, 0}}) {
        TestGame game([&](platform::SaveStore& save) {
            platform::DateTime start;
            platform::DateTime::FromIso("2026-06-01T12:00:00", start);
            save.Save("exitTime", start.PlusSeconds(-c.secondsAway));
            save.Save("shopTrucksAmount", int32_t{3});
        });
        game.Enter();
        auto* gui = FindOne<game::GameGUI>(game.engine());
        ASSERT_NE(gui, nullptr);
        EXPECT_TRUE(gui->welcomePanel->activeSelf());
        // The reward is the clamped seconds × (departments − 1) × the location's income factor.
        int income = FindOne<MainController>(game.engine())->currentLevel->incomeMultiplier;
        // With three departments, 90 seconds away pay 90 × (3 − 1) = 180 times the income factor.
        // The clamped case pays 0, although the panel is still shown.
        EXPECT_EQ(gui->returnReward, static_cast<double>(c.passed) * 2 * income) << c.secondsAway;
    }
}

// A three-slot city under a 10, 25, 45 ladder, from a saved state.
class CityTest : public ::testing::Test {
  protected:
    // Restores a city in a given state. The stage and the deliveries should agree with the 10, 25,
    // 45 ladder, for example stage 1 with 10 to 24 deliveries, unless a test wants them apart.
    void StartWith(int32_t cityLevel, int32_t deliveries) {
        game = std::make_unique<TestGame>(
            [&](platform::SaveStore& save) {
                save.Save("cityLevel", cityLevel);
                save.Save("deliveriesAmount", deliveries);
            },
            content.path());
        // Replaced after the content is loaded and before Enter, since the scene builds its city
        // from this ladder.
        GameData::gameData->cityDeliveriesLevels = {10, 25, 45};
        game->Enter();
        controller = FindOne<MainController>(game->engine());
        ASSERT_NE(controller, nullptr);
    }
    game::House* HouseOf(size_t slot) {
        return controller->cityHouses->Child(slot)->Child(0)->GetComponent<game::House>();
    }
    bool SlotShown(size_t slot) { return controller->cityHouses->Child(slot)->activeSelf(); }
    // Spots are numbered one behind the slots: spot 0 is the empty ground of slot 1, and the first
    // slot has none.
    bool SpotShown(size_t spot) {
        return controller->currentLevel->emptySpots->Child(spot)->activeSelf();
    }
    bool EnvironmentShown(size_t j) { return controller->cityEnvironment->Child(j)->activeSelf(); }

    // Declared before the game, so it is destroyed after it and the content folder outlives the
    // game that reads from it.
    testing_support::SmallLevelContent content;
    std::unique_ptr<TestGame> game;
    MainController* controller = nullptr;
};

// Stage 1 runs from 10 to 25 deliveries, so 17 of them are (17 − 10) / (25 − 10) = 7/15 of the
// way. Slot 0 is finished, slot 1 is being built and receives the office's deliveries, and slot 2
// is still empty ground.
TEST_F(CityTest, AStageInProgressShowsItsHouseAtTheStageFraction) {
    StartWith(1, 17);
    ASSERT_EQ(controller->cityHouses->ChildCount(), 3u);
    EXPECT_FLOAT_EQ(controller->StageFraction(), 7.0f / 15.0f);
    EXPECT_TRUE(controller->isConstruction);
    EXPECT_TRUE(SlotShown(0));
    EXPECT_TRUE(HouseOf(0)->IsDone());
    EXPECT_TRUE(SlotShown(1));
    EXPECT_FALSE(HouseOf(1)->IsDone());
    EXPECT_FALSE(SpotShown(0));
    EXPECT_FALSE(SlotShown(2));
    EXPECT_TRUE(SpotShown(1));
    EXPECT_TRUE(EnvironmentShown(0));
    EXPECT_TRUE(EnvironmentShown(1));
    for (size_t j = 2; j < controller->cityEnvironment->ChildCount(); ++j)
        EXPECT_FALSE(EnvironmentShown(j));
    EXPECT_EQ(controller->shop->TargetHouse(), HouseOf(1));
}

// Even with no deliveries the first slot is visible, at its lowest building stage. Each later slot
// shows its empty spot instead, hence the i - 1.
TEST_F(CityTest, ANewCityShowsOnlyTheFirstSlotAtZero) {
    StartWith(0, 0);
    EXPECT_TRUE(SlotShown(0));
    EXPECT_EQ(HouseOf(0)->CurrentStage(), 0);
    for (size_t i = 1; i < controller->cityHouses->ChildCount(); ++i) {
        EXPECT_FALSE(SlotShown(i));
        EXPECT_TRUE(SpotShown(i - 1));
    }
    EXPECT_TRUE(EnvironmentShown(0));
    EXPECT_FALSE(EnvironmentShown(1));
}

// A stage equal to the length of the ladder means that nothing is left to build. Loading such a
// save must go straight to production, with its own progress bar and the town parking as the
// target.
TEST_F(CityTest, ACompleteCityStartsInProduction) {
    StartWith(3, 45);
    EXPECT_FALSE(controller->isConstruction);
    EXPECT_TRUE(controller->currentLevel->secondStage->activeSelf());
    EXPECT_TRUE(controller->gameGUI->productionProgress->activeSelf());
    EXPECT_FALSE(controller->gameGUI->constructionProgress->activeSelf());
    EXPECT_EQ(controller->shop->TargetHouse(), controller->currentLevel->townParking);
}

// Delivery 45 finishes the last house and plays the confetti, but construction stays on until one
// more delivery arrives. Code that watches for the end of the city must not treat the two moments
// as one.
TEST_F(CityTest, TheLastStageCompletesOnOneDeliveryAndProductionStartsOnTheNext) {
    StartWith(2, 44);
    int confetti = controller->cityConfetti->playCount;
    controller->SuccessfulDelivery(HouseOf(2), 5);
    EXPECT_EQ(PlayerData::playerData->cityLevel, 3);
    EXPECT_EQ(controller->cityConfetti->playCount, confetti + 1);
    EXPECT_TRUE(controller->isConstruction);
    // A leftover amount, planted so that the reset at the start of production can be seen.
    PlayerData::playerData->productionAmount = 7;
    controller->SuccessfulDelivery(HouseOf(2), 5);
    EXPECT_FALSE(controller->isConstruction);
    EXPECT_EQ(PlayerData::playerData->productionAmount, 0);
    EXPECT_TRUE(controller->finalTutorial[0]->activeSelf());
    EXPECT_EQ(controller->shop->TargetHouse(), controller->currentLevel->townParking);
}

// The button adds 100 deliveries at once, past all three entries of the ladder, but leaves the
// stage alone. Each paid delivery then advances the city by one stage, so no stage is skipped.
TEST_F(CityTest, DeliveriesPushedPastSeveralEntriesCompleteOneStageAtATime) {
    StartWith(0, 0);
    game->Run("click DebugDeliveriesBtn");
    EXPECT_EQ(PlayerData::playerData->deliveriesAmount, 100);
    EXPECT_EQ(PlayerData::playerData->cityLevel, 0);
    for (int expected = 1; expected <= 3; ++expected) {
        controller->SuccessfulDelivery(HouseOf(0), 5);
        EXPECT_EQ(PlayerData::playerData->cityLevel, expected);
    }
}

// The result tells whether the whole change fitted: 9.5 + 0.5 fills the stock exactly and
// succeeds, while 9.5 + 0.6 is cut to 10 and returns false. Negative changes have no lower limit,
// so 10 − 20 leaves −10.
TEST(StockTest, TheStockCapacityCapsPositiveChanges) {
    TestGame game;
    game.Enter();
    PlayerData& player = *PlayerData::playerData;
    EXPECT_FLOAT_EQ(player.StockCapacity(), 10.0f);
    player.packagesInStock = 9.5f;
    EXPECT_TRUE(player.AddPackages(0.5f));
    EXPECT_EQ(player.packagesInStock, 10.0f);
    player.packagesInStock = 9.5f;
    // The line above changed only the memory. Adding zero stores the 9.5, which gives the check
    // below a known saved value to compare with.
    player.AddPackages(0);
    EXPECT_FALSE(player.AddPackages(0.6f));
    EXPECT_EQ(player.packagesInStock, 10.0f);
    // The clamp is not saved.
    EXPECT_EQ(game.session().save().Get<float>("packagesInStock", -1), 9.5f);
    EXPECT_TRUE(player.AddPackages(-20));
    EXPECT_EQ(player.packagesInStock, -10.0f);
    player.stockLevel = 1;
    // Each stock level multiplies the capacity by 1.12: 10 × 1.12 = 11.2 at level 1, and 10 ×
    // 1.12^10, about 31.06, at level 10.
    EXPECT_FLOAT_EQ(player.StockCapacity(), 11.2f);
    player.stockLevel = 10;
    EXPECT_GT(player.StockCapacity(), 31.0f);
    EXPECT_LT(player.StockCapacity(), 31.1f);
}

// A negative amount leaves the delivery count alone even though the second argument is true. The
// same call writes the new balance and an exit time to the save.
TEST(MoneyTest, SpendingNeverCountsADelivery) {
    TestGame game;
    game.Enter();
    PlayerData& player = *PlayerData::playerData;
    player.AddMoney(-30, true);
    EXPECT_EQ(player.moneyAmount, 70);
    EXPECT_EQ(player.deliveriesAmount, 0);
    EXPECT_EQ(game.session().save().Get<double>("moneyAmount", 0), 70);
    EXPECT_TRUE(game.session().save().HasKey("exitTime"));
}

// A location whose city is complete and whose goal is met: the next paid delivery completes it.
// `extra` writes more of the location's state into the save.
std::unique_ptr<TestGame> CompleteLocation(
    int32_t location, const std::function<void(platform::SaveStore&)>& extra = {}) {
    // Prepares the save in two rounds. The values here are written before the launch; those that
    // depend on the content, such as the length of the ladder, can only follow once it is loaded.
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("currentLevel", location);
        save.Save("isActiveFactory", true);
        save.Save("tutorialLevel", int32_t{6});
        save.Save("totalOwnFactories", std::vector<int32_t>{1, 2});
    });
    GameData& data = *GameData::gameData;
    auto stages = static_cast<int32_t>(data.cityDeliveriesLevels.size());
    auto& save = game->session().save();
    // These writes must come before "step 2", which enters the location and reads them. The extra
    // state goes in last, so it can replace any value set above it.
    save.Save("cityLevel", stages);
    save.Save("deliveriesAmount", data.cityDeliveriesLevels.back());
    save.Save("productionAmount", data.ProductionGoal(location));
    if (extra) extra(save);
    game->Run("step 2");
    auto* controller = FindOne<MainController>(game->engine());
    // The city is complete and the production goal already met, so this one delivery, made without
    // a house, ends the location.
    controller->SuccessfulDelivery(nullptr, 5);
    return game;
}

// Tries the first location and both sides of the border between 4 and 5. The two panels exclude
// each other, and in every case the location is marked as no longer active.
TEST(AdvancementTest, CompletionShowsTheLevelPanelAtLocationsZeroToFourAndPrestigeAtFive) {
    for (int32_t location : {0, 3, 4, 5}) {
        auto game = CompleteLocation(location);
        auto shown = game->Dump()["gameGUI"]["shown"];
        EXPECT_EQ(shown["LevelCompletePanel"], location < 5) << location;
        EXPECT_EQ(shown["PrestigePanel"], location == 5) << location;
        EXPECT_FALSE(PlayerData::playerData->isActiveFactory);
        // The fallback is true, so a key missing from the save fails the check as well.
        EXPECT_FALSE(game->session().save().Get<bool>("isActiveFactory", true));
    }
}

// The location-complete popup sums up the location from the game's own counts.
TEST(AdvancementTest, TheCompletionSummaryShowsTheLocationsTimeDeliveriesAndEarnings) {
    // Values chosen for their rounding and format: 754 seconds are 12 × 60 + 34, and 1995 becomes
    // 2000 with the 5 paid by the completing delivery.
    auto game = CompleteLocation(1, [](platform::SaveStore& save) {
        save.Save("locationSeconds", 754.0f);
        save.Save("locationEarnings", 1995.0);
    });
    engine::Node* card = game->engine().scenes.SceneRoot().Find("HUD/LevelCompletePanel/Card");
    ASSERT_NE(card, nullptr);
    auto shown = [&](const char* path) {
        return card->Find(path)->GetComponent<engine::Label>()->text;
    };
    EXPECT_EQ(shown("TimeRow/Time"), "12 min 34 s");
    int32_t deliveries = GameData::gameData->cityDeliveriesLevels.back() + 1;  // the last one paid
    EXPECT_EQ(shown("DeliveriesRow/Deliveries"), std::to_string(deliveries));
    EXPECT_EQ(shown("EarningsRow/Earnings"), "<sprite index=0> $2.00k");  // 1995 and its last 5
}

// Play time and earnings count from the location's start, only what was earned, and are kept
// across a relaunch.
TEST(AdvancementTest, TheLocationsTimeAndEarningsCountWhilePlayedAndSurviveARelaunch) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("isActiveFactory", true);
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("moneyAmount", 1000.0);
    });
    game.Run("step 2\ntap factory:0\nclick factoryPanel.factoryUpgradeBtn\nback\nwait 300");
    PlayerData& player = *PlayerData::playerData;
    // Money is 1000 − spent + earned, so turning that round gives the spending. If the price of
    // the upgrade had been taken off the earnings, this difference would come out as 0.
    double spent = 1000 - player.moneyAmount + player.locationEarnings;
    EXPECT_GT(spent, 0);  // the upgrade is no earning
    EXPECT_GT(player.locationEarnings, 0);
    // The tolerance of one second covers the few steps played around the 300 seconds of waiting.
    EXPECT_NEAR(player.locationSeconds, 300, 1);
    double earned = player.locationEarnings;
    // The saved time lags behind the time in memory, since it is written along with money and not
    // on every step. That is why the relaunched game is compared with this value and not with the
    // live one.
    float saved = game.session().save().Get<float>("locationSeconds", 0);
    EXPECT_GT(saved, 200);  // written with the last delivery's money
    game.Run("restart\nstep 1");
    EXPECT_EQ(PlayerData::playerData->locationEarnings, earned);
    EXPECT_GE(PlayerData::playerData->locationSeconds, saved);
}

TEST(AdvancementTest, GoingOnResetsTheLocationAndKeepsTheRest) {
    auto game = CompleteLocation(2);
    // Drops the events reported so far, so the search below sees only those caused by the button.
    game->Events();
    EXPECT_EQ(game->Run("click NextLevelBtn\nstep 1"), "");
    EXPECT_EQ(game->Dump()["scene"], "World");
    PlayerData& player = *PlayerData::playerData;
    EXPECT_EQ(player.currentLevel, 3);
    // The starting money of the new location replaces the old balance; nothing is carried over.
    EXPECT_EQ(player.moneyAmount, 335000);
    EXPECT_EQ(player.cityLevel, 0);
    EXPECT_EQ(player.deliveriesAmount, 0);
    EXPECT_EQ(player.shopTrucksAmount, 2);
    EXPECT_TRUE(player.ownFactories.empty());
    EXPECT_EQ(player.tutorialLevel, 6);
    EXPECT_EQ(player.totalOwnFactories, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(game->session().save().Get<int32_t>("currentLevel", -1), 3);
    auto worldShown = game->Dump()["worldController"]["marksShown"];
    // A mark stands for a completed location: with 3 as the current one, marks 0 to 2 are shown.
    EXPECT_EQ(worldShown, (std::vector<bool>{true, true, true, false, false, false}));
    game->Run("wait 1");
    bool reported = false;
    for (auto& e : game->Events())
        if (e["name"] == "reset_upgrade") {
            reported = true;
            // The reported name counts from one and has two digits, so location 3 appears as "04".
            // The balance is the new location's starting money, sent as text.
            EXPECT_EQ(e["params"]["location_name"], "04");
            EXPECT_EQ(e["params"]["soft_balance"], "335000");
        }
    EXPECT_TRUE(reported);
    // The map's marker now stands on the new location and enters it.
    EXPECT_EQ(game->Run("tap marker\nstep 2"), "");
    EXPECT_EQ(game->Dump()["mainController"]["currentLevel"], "Level3");
}

// Location 5 is the last, so going on returns to 0 with its 100 starting money, and prestige rises
// from 1 to 3, which multiplies the basic price of later deliveries.
TEST(AdvancementTest, PrestigeWrapsToLocationZeroWithTripleRewards) {
    auto game = CompleteLocation(5);
    game->Events();
    EXPECT_EQ(game->Run("click PrestigeBtn\nstep 1"), "");
    PlayerData& player = *PlayerData::playerData;
    EXPECT_EQ(player.prestige, 3);
    EXPECT_EQ(player.currentLevel, 0);
    EXPECT_EQ(player.moneyAmount, 100);
    auto events = game->Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["name"], "prestige_mode");
    // The event names the location that was just finished, not the one the player lands on.
    EXPECT_EQ(events.front()["params"]["Location"], 5);
}

}  // namespace

namespace {

// The save is deleted while the game is running, so the test also shows that the restart does not
// write the old state back from memory.
TEST(LaunchTest, DeleteSaveStartsOverAsAFirstLaunch) {
    TestGame game;
    game.Enter();
    game.Events();
    PlayerData::playerData->DeleteSave();
    game.Run("restart\nstep 1");
    EXPECT_EQ(game.Dump()["scene"], "World");
    auto events = game.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["params"]["step_name"], "01_app_launch");
    EXPECT_EQ(events.front()["params"]["first_start"], 1);
}

// Eleven deliveries must leave the step unchanged and the twelfth must end it. The new step is
// saved at once, without waiting for another event.
TEST(TutorialTest, TheDeliveryStepEndsOnTheTwelfthPaidDelivery) {
    TestGame game([](platform::SaveStore& save) { save.Save("tutorialLevel", int32_t{4}); });
    game.Enter();
    auto* controller = FindOne<MainController>(game.engine());
    for (int delivery = 1; delivery <= 11; ++delivery) controller->SuccessfulDelivery(nullptr, 5);
    EXPECT_EQ(PlayerData::playerData->tutorialLevel, 4);
    controller->SuccessfulDelivery(nullptr, 5);
    EXPECT_EQ(PlayerData::playerData->tutorialLevel, 5);
    EXPECT_EQ(game.session().save().Get<int32_t>("tutorialLevel", 0), 5);
}

}  // namespace

namespace {

// The content's stage ladder, read from a game that has loaded it.
std::vector<int32_t> Ladder() {
    // Returns a copy, which stays valid when the relaunch replaces the game data it came from.
    return GameData::gameData->cityDeliveriesLevels;
}

// Each paid delivery that reaches the next entry of the ladder completes one stage, and the stage
// is saved at once: a relaunch opens the city as that delivery left it, from the first stage to
// the last, which starts the production phase.
TEST(CityStageTest, AStageCompletedByADeliveryIsKeptAcrossARelaunch) {
    // A marker that is replaced by the real last index once the ladder is known, so the cases hold
    // for a ladder of any length.
    constexpr int32_t kLast = -1;  // the last stage of the content's ladder
    const struct {
        int32_t stage;
        int32_t missing;  // deliveries short of the entry before the paid one
        bool completes;
    } cases[] = {{0, 1, true}, {0, 2, false}, {1, 1, true}, {kLast, 1, true}, {kLast, 2, false}};
    for (const auto& c : cases) {
        TestGame game([](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        const std::vector<int32_t> ladder = Ladder();
        const auto stages = static_cast<int32_t>(ladder.size());
        int32_t stage = c.stage == kLast ? stages - 1 : c.stage;
        // With 1 missing, the paid delivery lands exactly on the entry and completes the stage;
        // with 2 missing it ends one short and the stage stays.
        int32_t deliveries = ladder[static_cast<size_t>(stage)] - c.missing;
        game.RelaunchWith([&](platform::SaveStore& save) {
            save.Save("cityLevel", stage);
            save.Save("deliveriesAmount", deliveries);
        });
        auto* controller = FindOne<MainController>(game.engine());
        controller->SuccessfulDelivery(controller->shop->TargetHouse(), 5);
        int32_t expected = stage + (c.completes ? 1 : 0);
        SCOPED_TRACE(testing::Message() << "stage " << stage << ", " << deliveries << " + 1");
        EXPECT_EQ(PlayerData::playerData->cityLevel, expected);
        game.Run("restart\nstep 2");
        controller = FindOne<MainController>(game.engine());
        EXPECT_EQ(PlayerData::playerData->cityLevel, expected);
        EXPECT_EQ(PlayerData::playerData->deliveriesAmount, deliveries + 1);
        // After a relaunch a finished city is in production at once; here it does not need the
        // further delivery that a running game waits for.
        EXPECT_EQ(controller->isConstruction, expected < stages);
        // Slots up to the current stage are shown. For a finished city the stage equals the number
        // of stages, which is past the last slot, so every slot has to be visible.
        for (int32_t slot = 0; slot < static_cast<int32_t>(controller->cityHouses->ChildCount());
             ++slot)
            EXPECT_EQ(controller->cityHouses->Child(static_cast<size_t>(slot))->activeSelf(),
                      slot <= expected)
                << "slot " << slot;
        for (size_t j = 0; j < controller->cityEnvironment->ChildCount(); ++j)
            EXPECT_EQ(controller->cityEnvironment->Child(j)->activeSelf(),
                      static_cast<int32_t>(j) <= expected)
                << "surroundings " << j;
    }
}

// Going on to the next location resets everything of the location just played and nothing
// else, in memory and in the save, and sets the new location's starting money.
TEST(AdvancementTest, GoingOnResetsTheLocationsWholeStateAcrossARelaunch) {
    // Each played value differs from its reset value, so a key that the reset forgets shows up.
    // Most go to 0, but two trucks and manager level 1 are what a new location starts with. A new
    // level that belongs to a location should get a row here.
    const struct {
        const char* key;
        int32_t played;  // the level reached in the location just completed
        int32_t reset;
    } resets[] = {
        {"wrappingLevel", 7, 0},        {"shopTrucksAmount", 9, 2}, {"stockLevel", 6, 0},
        {"loaderLevel", 5, 0},          {"workersLevel", 4, 0},     {"truckEngineLevel", 3, 0},
        {"vacuumPackagingLevel", 8, 0}, {"shopManagerLevel", 4, 1}, {"balloons", 5, 0},
        {"bonusCoins", 6, 0},
    };
    // Indexed by the location just completed, so entry 0 is what location 1 starts with, and the
    // last entry is location 0 again after prestige.
    const double startingMoney[] = {1500, 25000, 335000, 4150000, 51250000, 100};
    for (int32_t location = 0; location < 6; ++location) {
        auto game = CompleteLocation(location, [&](platform::SaveStore& save) {
            for (const auto& r : resets) save.Save(r.key, r.played);
            save.Save("packagesInStock", 3.0f);
            save.Save("ownFactories", std::vector<int32_t>{0, 1});
            save.Save("factoriesLevels", std::vector<int32_t>{12, 3});
            save.Save("managersLevels", std::vector<int32_t>{2, 0});
            save.Save("locationSeconds", 900.0f);
            save.Save("locationEarnings", 5000.0);
        });
        bool prestige = location == 5;
        EXPECT_EQ(game->Run(prestige ? "click PrestigeBtn\nstep 1" : "click NextLevelBtn\nstep 1"),
                  "");
        // Wraps after the last location: (5 + 1) % 6 = 0.
        int32_t next = (location + 1) % 6;
        // The first pass checks the state in memory right after the button; the second checks the
        // same values after a restart, when they come from the save.
        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE(testing::Message()
                         << "from location " << location << (launch ? ", relaunched" : ""));
            auto player = game->Dump()["playerData"];
            EXPECT_EQ(player["currentLevel"], next);
            EXPECT_EQ(player["moneyAmount"], startingMoney[location]);
            EXPECT_EQ(player["prestige"], prestige ? 3 : 1);
            for (const auto& r : resets) EXPECT_EQ(player[r.key], r.reset) << r.key;
            EXPECT_EQ(player["cityLevel"], 0);
            EXPECT_EQ(player["deliveriesAmount"], 0);
            EXPECT_EQ(player["locationEarnings"], 0.0);
            // Not compared with 0, because a few steps may already have been played in the new
            // location.
            EXPECT_LT(player["locationSeconds"].get<double>(), 1);
            EXPECT_EQ(player["packagesInStock"], 0.0);
            EXPECT_EQ(player["ownFactories"], std::vector<int32_t>{});
            for (int32_t level : player["factoriesLevels"]) EXPECT_EQ(level, 0);
            for (int32_t manager : player["managersLevels"]) EXPECT_EQ(manager, 1);
            // The finished tutorial and the list of factories ever owned belong to the player and
            // not to the location, so they must survive the reset.
            EXPECT_EQ(player["tutorialLevel"], 6);
            EXPECT_EQ(player["totalOwnFactories"], (std::vector<int32_t>{1, 2}));
            // The map shows the new location; entering it loads the reset state from the save.
            game->Run("restart\nstep 1\ntap marker\nstep 2");
            // Stops the test if the marker did not lead into the new location, as the next pass
            // would then check a state that had not been loaded by the factory scene.
            ASSERT_EQ(game->Dump()["scene"], "FactoryScene");
        }
    }
}

}  // namespace
