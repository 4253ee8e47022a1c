/*
 * Runs text commands for the ad provider and the network against a TestGame, then compares the
 * returned error text, the JSON dump, the events or the game's static objects. A video follows one
 * path: `ads ready` puts one on hand, the game asks for it through SpeedUpRV or a button click,
 * and `ads reward` or `ads close` answers it. The static pointers are read only while the test's
 * own TestGame is alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "apps/cargotown/help_text.h"
#include "game/ads/sdk_manager.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

TEST(AdsCommandsTest, HelpListsEveryCommandWithItsNotices) {
    std::string help = driver::HelpText();
    // The space ending "ads fail " matters: without it the "ads failshow" line alone would satisfy
    // the search.
    for (const char* line :
         {"ads ready", "ads unready", "ads fill RATE", "ads fail ", "ads failshow", "ads reward",
          "ads click", "ads close", "network on|off", "[[name, kind, value], ...]",
          "CARGOTOWN_ADS_FILL_RATE", "CARGOTOWN_SDK_KEY"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    for (const char* notice : {"\"loaded\"", "\"load failed\"", "\"display failed\"", "\"hidden\"",
                               "\"reward received\"", "\"clicked\"", "\"canceled\""})
        EXPECT_NE(help.find(notice), std::string::npos) << notice;
}

TEST(AdsCommandsTest, BadArgumentsAndMissingCardsAreRefused) {
    TestGame game;
    game.Enter();
    struct Case {
        const char* command;
        const char* error;
    };
    // Whole outputs are compared, with the "error: " prefix and the final newline. A missing rate
    // gets the general usage text, while 1.5 gets the range error. Reward, click and close are
    // well formed but refused, since no video has been asked for.
    for (Case c : {Case{"ads",
                        "error: ads expects ready, unready, fill RATE, reward, click, "
                        "close, fail or failshow\n"},
                   Case{"ads ready now",
                        "error: ads expects ready, unready, fill RATE, "
                        "reward, click, close, fail or failshow\n"},
                   Case{"ads fill 1.5", "error: ads fill expects a rate from 0 to 1\n"},
                   Case{"ads fill",
                        "error: ads expects ready, unready, fill RATE, reward, "
                        "click, close, fail or failshow\n"},
                   Case{"ads reward", "error: ads reward: no ad on screen\n"},
                   Case{"ads click", "error: ads click: no ad on screen\n"},
                   Case{"ads close", "error: ads close: no ad on screen\n"},
                   Case{"network maybe", "error: network expects on or off\n"}})
        EXPECT_EQ(game.Run(c.command), c.error) << c.command;
    // An accepted command prints nothing, so an empty string means success. These run in the same
    // game, after the refusals above.
    for (const char* ok : {"ads ready", "ads unready", "ads fill 0.5", "ads fail", "ads failshow",
                           "network off", "network on"})
        EXPECT_EQ(game.Run(ok), "") << ok;
}

TEST(AdsCommandsTest, DumpShowsTheCardAndTheNotice) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
    });
    game.Run("step 2\nads ready");
    // Takes a fresh dump at each call, so every check sees the card as it is at that moment.
    auto card = [&] { return game.Dump()["ads"]["card"]; };
    EXPECT_TRUE(card().is_null());
    game::SDKManager::sdkManager->SpeedUpRV();
    game.Run("step 1");
    EXPECT_EQ(card()["type"], "rewarded");
    EXPECT_EQ(card()["secondsLeft"], 15.0);
    EXPECT_FALSE(card()["mayClose"]);
    // The driver can close the card even while mayClose is false.
    game.Run("ads close");
    game::SDKManager::sdkManager->SpeedUpRV();  // loading again: no video
    auto sdk = game.Dump()["sdkManager"];
    EXPECT_EQ(sdk["noticeText"], "No video right now");
    EXPECT_GT(sdk["noticeSecondsLeft"], 0);
}

// The buttons a player presses, played through the driver alone.
TEST(AdsCommandsTest, ButtonsStartTheirVideosAndTheRewardsArrive) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
        save.Save("moneyAmount", 1000.0);
    });
    game.Run("step 2");
    // Drops the events gathered so far, so that the one counted below is the click's.
    game.Events();
    // No video is ready yet. The click itself still succeeds; the refusal shows only as the
    // event's result.
    EXPECT_EQ(game.Run("click speedUpBtn"), "");
    auto events = game.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["result"], "not_available");
    EXPECT_EQ(game.Run("ads ready\nclick speedUpBtn\nads reward"), "");
    EXPECT_EQ(game::GameData::gameData->speedUp, 2);
    // The first video is spent, so another is made ready. The factory is bought and tapped before
    // the click on its panel's button.
    EXPECT_EQ(game.Run("ads ready\nclick factory:0/BuyBtn\ntap factory:0\n"
                       "click factoryPanel.managerUpgradeBtn\nads reward"),
              "");
    EXPECT_EQ(game::PlayerData::playerData->managersLevels[0], 2);
}

}  // namespace

namespace {

// The provider outlives a relaunch; what it is told before the new run has started must not
// reach the old one.
TEST(AdsCommandsTest, CommandsRightAfterARestartAreSafe) {
    testing_support::TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
    });
    game.Run("step 2");
    // The first `ads ready` and `ads fail` follow the restart with no step between. The wait then
    // runs the new game, and the second `ads ready` leaves a video for the request below.
    EXPECT_EQ(game.Run("restart\nads ready\nads fail\nwait 3.1\nads ready"), "");
    game::SDKManager::sdkManager->SpeedUpRV();
    EXPECT_EQ(game.Run("step 1\nads reward"), "");
    EXPECT_EQ(game::GameData::gameData->speedUp, 2);
}

}  // namespace
