#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/location/main_controller.h"
#include "game/production/level.h"
#include "game/progression/player_data.h"
#include "game/sound/audio_controller.h"
#include "game/ui/game_gui.h"
#include "game/ui/input_controller.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::GameGUI;
using game::PlayerData;
using testing_support::FindOne;
using testing_support::TestGame;

// The reward is the seconds held between 0 and 300000, times the departments less one but not
// below zero, times the income. In the first row that is 600 × (6 - 1) × 2 = 6000.
TEST(WelcomeTest, TheRewardIsTheExactClampedProduct) {
    // The saturating row would come to about 1.7e21, far past the int64_t limit of about 9.2e18,
    // so it must stop at this value instead of wrapping. The row after it, with 751 as its middle
    // factor, stays below the limit and must be exact.
    const int64_t max = std::numeric_limits<int64_t>::max();
    const struct {
        int seconds;
        int64_t departments;
        int64_t income;
        int64_t reward;
    } cases[] = {
        {600, 3 + 2 + 1, 2, 6000},  // trucks 3, wrapping 2, stock 1: d = 5
        {300000, 6, 2, 3000000},
        {300001, 6, 2, 3000000},  // the cap
        {std::numeric_limits<int>::max(), 6, 2, 3000000},
        {-5, 6, 2, 0},  // a clock set back pays nothing
        {600, 2, 1, 600},
        {300000, 7LL * std::numeric_limits<int32_t>::max(), 375000, max},  // saturates
        {300000, 7LL * 100 + 52, 375000, int64_t{300000} * 751 * 375000},
        {600, -40, 2, 0},  // never negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::WelcomeReward(c.seconds, c.departments, c.income), c.reward)
            << c.seconds << " s, " << c.departments << " departments";
}

TEST(WelcomeTest, TheBreakdownNamesEachFactorOfTheReward) {
    const struct {
        int seconds;
        bool capped;
        int64_t departments;
        int64_t income;
        const char* text;
    } cases[] = {
        {600, false, 6, 1, "10 min away \u00d7 5 office levels \u00d7 location bonus 1"},
        {45, false, 2, 4, "45 s away \u00d7 1 office levels \u00d7 location bonus 4"},
        {3725, false, 8, 2, "1 h 2 min 5 s away \u00d7 7 office levels \u00d7 location bonus 2"},
        {299999, false, 6, 1,
         "83 h 19 min 59 s away \u00d7 5 office levels \u00d7 location bonus 1"},  // just below the
                                                                                   // cap
        {300000, true, 6, 1,
         "83 h 20 min (cap) away \u00d7 5 office levels \u00d7 location bonus 1"},
        {0, false, 0, 1, "0 s away \u00d7 0 office levels \u00d7 location bonus 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            game::WelcomeBreakdown(c.seconds, c.capped, c.departments, c.income, engine::Texts{}),
            c.text);
}

// A player who left `secondsAway` ago with three trucks, wrapping 2 and stock 1.
std::unique_ptr<TestGame> BackAfter(double secondsAway) {
    // The save is filled before the game enters, because the reward is worked out from it on
    // arrival. The departments add up to 3 + 2 + 1 = 6, which makes the middle factor 5 in the
    // tests below.
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        platform::DateTime start;
        platform::DateTime::FromIso("2026-06-01T12:00:00", start);
        // The exit time is counted back from noon, the moment the test game's clock has to show on
        // arrival; with any other start the exact rewards expected below would not come out.
        save.Save("exitTime", start.PlusSeconds(-secondsAway));
        save.Save("shopTrucksAmount", int32_t{3});
        save.Save("wrappingLevel", int32_t{2});
        save.Save("stockLevel", int32_t{1});
        save.Save("moneyAmount", 1000.0);
        save.Save("tutorialLevel", int32_t{6});
    });
    game->Enter();
    return game;
}

TEST(WelcomeTest, CollectingPaysOnceOrFiveTimesAndClosesThePopup) {
    for (bool fiveTimes : {false, true}) {
        auto game = BackAfter(600);
        auto* gui = FindOne<GameGUI>(game->engine());
        EXPECT_EQ(gui->returnReward, 3000);  // 600 s × 5 × income 1
        EXPECT_EQ(gui->welcomeAmount->text, "<sprite index=0> $3.00k");
        EXPECT_EQ(gui->welcomeBreakdown->text,
                  "10 min away \u00d7 5 office levels \u00d7 location bonus 1");
        // No rewarded advertisement is ready yet: the x5 button stays covered.
        EXPECT_TRUE(gui->welcomeInactiveImage->activeSelf());
        EXPECT_FALSE(gui->welcome5xBtn->interactable);
        if (fiveTimes)
            gui->CollectRewardRV();
        else
            game->Run("click CollectBtn");
        EXPECT_EQ(PlayerData::playerData->moneyAmount, 1000 + (fiveTimes ? 15000 : 3000));
        EXPECT_FALSE(gui->welcomePanel->activeSelf());
        // An advertisement that loads after the popup has closed unlocks nothing.
        gui->ActivateWelcomeRV();
        EXPECT_TRUE(gui->welcomeInactiveImage->activeSelf());
    }
}

TEST(WelcomeTest, ALongAbsenceShowsTheCapInTheBreakdown) {
    auto game = BackAfter(400000);
    auto* gui = FindOne<GameGUI>(game->engine());
    EXPECT_EQ(gui->returnReward, 300000 * 5);
    EXPECT_EQ(gui->welcomeBreakdown->text,
              "83 h 20 min (cap) away \u00d7 5 office levels \u00d7 location bonus 1");
}

TEST(WelcomeTest, AnAdvertisementLoadedWhileThePopupIsOpenUnlocksTheFiveTimesButton) {
    auto game = BackAfter(90);
    auto* gui = FindOne<GameGUI>(game->engine());
    gui->ActivateWelcomeRV();
    EXPECT_FALSE(gui->welcomeInactiveImage->activeSelf());
    EXPECT_TRUE(gui->welcome5xBtn->interactable);
}

TEST(WelcomeTest, UnderTheFiveTimesAdNothingReachesThePopupAndItPaysOnce) {
    auto game = BackAfter(600);
    auto* gui = FindOne<GameGUI>(game->engine());
    game->Run("ads ready\nstep 1");
    ASSERT_EQ(game->Run("click Welcome5xBtn"), "");
    auto* button = gui->welcomePanel->GetComponentInChildren<engine::Button>();
    ASSERT_NE(button, nullptr);
    const engine::Vec3 collect = button->Rect().Center();
    // Every way a finger or a key could reach the popup under the card is refused.
    for (const std::string& command :
         {std::string("click CollectBtn"), std::string("back"), std::string("tap office"),
          "press " + std::to_string(collect.x) + " " + std::to_string(collect.y)})
        EXPECT_NE(game->Run(command).find("an ad is on screen"), std::string::npos) << command;
    EXPECT_EQ(PlayerData::playerData->moneyAmount, 1000);
    EXPECT_TRUE(gui->welcomePanel->activeSelf());
    game->Run("ads reward\nads close\nstep 2\nrelease\nstep 2");
    EXPECT_EQ(PlayerData::playerData->moneyAmount, 1000 + 15000);
    EXPECT_FALSE(gui->welcomePanel->activeSelf());
    EXPECT_NE(game->Run("click CollectBtn").find("error"), std::string::npos);
    EXPECT_EQ(PlayerData::playerData->moneyAmount, 1000 + 15000);
}

TEST(WelcomeTest, ThePopupTakesEveryTapWhileOpen) {
    auto game = BackAfter(600);
    auto dump = game->Dump();
    ASSERT_EQ(dump["panels"].size(), 1u);
    EXPECT_EQ(dump["panels"][0], "WelcomePanel");
    // Run() returns text when a command is refused and an empty string when it succeeds. The same
    // click is repeated after collecting to show that only the popup stood in its way.
    EXPECT_NE(game->Run("click TapSpeedBtn").find("covered"), std::string::npos);
    game->Run("click CollectBtn");
    EXPECT_EQ(game->Dump()["panels"].size(), 0u);
    EXPECT_EQ(game->Run("click TapSpeedBtn"), "");
}

TEST(WelcomeTest, LeavingTheScreenPaysTheTimeAwayOnReturn) {
    auto game = BackAfter(600);
    game->Run("click CollectBtn\npause\nclock +120\nresume");
    auto* gui = FindOne<GameGUI>(game->engine());
    EXPECT_TRUE(gui->welcomePanel->activeSelf());
    EXPECT_EQ(gui->returnReward, 120 * 5);
    // Away again before collecting: the waiting reward is kept and the new time added.
    game->Run("pause\nclock +60\nresume");
    EXPECT_EQ(gui->returnReward, 180 * 5);
    EXPECT_EQ(gui->welcomeAmount->text, "<sprite index=0> $900");
    EXPECT_EQ(gui->welcomeBreakdown->text,
              "3 min away \u00d7 5 office levels \u00d7 location bonus 1");
    // The exit time was saved on leaving: a relaunch pays from there.
    game->Run("click CollectBtn\npause\nclock +30\nrestart\nstep 2");
    EXPECT_EQ(FindOne<GameGUI>(game->engine())->returnReward, 30 * 5);
}

// A glance at another app, or a return with nothing to pay, shows no popup; a minute away does.
TEST(WelcomeTest, AReturnShowsThePopupOnlyAfterAMinuteAwayWithARewardToPay) {
    const struct {
        int seconds;
        int32_t trucks;  // 1 with no other department: nothing to pay
        bool shows;
    } cases[] = {{0, 3, false}, {2, 3, false}, {59, 3, false}, {60, 3, true}, {600, 1, false}};
    for (const auto& c : cases) {
        auto game = BackAfter(600);
        game->Run("click CollectBtn");
        PlayerData& player = *PlayerData::playerData;
        if (c.trucks == 1) player.wrappingLevel = player.stockLevel = 0;
        player.shopTrucksAmount = c.trucks;
        game->Run("pause\nclock +" + std::to_string(c.seconds) + "\nresume");
        auto* gui = FindOne<GameGUI>(game->engine());
        EXPECT_EQ(gui->welcomePanel->activeSelf(), c.shows) << c.seconds << " s away";
        if (c.shows) {
            EXPECT_EQ(gui->returnReward, c.seconds * 5);
        }
    }
}

// On a phone the x5 reward arrives while the advertisement still holds every sound: the
// collect's sound waits for the hold to end instead of being lost.
TEST(WelcomeTest, TheFiveTimesCollectIsHeardOnceTheAdvertisementLetsTheSoundGo) {
    auto game = BackAfter(600);
    auto* gui = FindOne<GameGUI>(game->engine());
    engine::AudioSource& source = *game::AudioController::auduiController->audioSource;
    game->Run("step 1");
    source.TakeOneShots();
    game->engine().audioPaused = true;
    gui->CollectRewardRV();
    game->Run("step 2");
    EXPECT_EQ(source.TakeOneShots(), std::vector<std::string>{});
    game->engine().audioPaused = false;
    game->Run("step 2");
    EXPECT_EQ(source.TakeOneShots(), std::vector<std::string>{"pop"});  // balloonCatched
}

TEST(WelcomeTest, AbsencesLeftUncollectedSaturateInsteadOfOverflowing) {
    auto game = BackAfter(600);
    auto* gui = FindOne<GameGUI>(game->engine());
    // 7,200 capped absences are more seconds than 32 bits hold.
    std::string away;
    for (int i = 0; i < 7200; ++i) away += "pause\nclock +300000\nresume\n";
    game->Run(away);
    EXPECT_EQ(gui->returnSeconds, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(gui->returnReward, 600 * 5 + 7200.0 * 300000 * 5);
    EXPECT_EQ(gui->welcomeBreakdown->text,
              "596523 h 14 min 7 s (cap) away \u00d7 5 office levels \u00d7 location bonus 1");
    // The sum stops at the most one absence can pay.
    gui->returnReward = 1e19;
    game->Run("pause\nclock +60\nresume");
    EXPECT_EQ(gui->returnReward, static_cast<double>(std::numeric_limits<int64_t>::max()));
}

TEST(WelcomeTest, TheBackKeyClosesTheTopPanelAsItsOwnButtonWould) {
    auto game = BackAfter(600);
    double money = PlayerData::playerData->moneyAmount;
    game->Run("back");  // the welcome popup collects rather than losing the reward
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money + 3000);
    auto* gui = FindOne<GameGUI>(game->engine());
    game->Run("tap office");
    ASSERT_TRUE(gui->isShopOpen);
    game->Run("back");
    EXPECT_FALSE(gui->isShopOpen);
    EXPECT_EQ(game->Dump()["panels"].size(), 0u);
    // Closing the shop must also hand input back to the scene; a controller left disabled would
    // ignore later taps.
    EXPECT_TRUE(FindOne<game::InputController>(game->engine())->enabled);
    game->Run("back");  // nothing open: nothing happens
    EXPECT_EQ(game->Dump()["panels"].size(), 0u);
    // A popup with a close button closes by the back key as by that button.
    game->Run("click SettingsBtn");
    ASSERT_EQ(game->Dump()["panels"].size(), 1u);
    game->Run("back");
    EXPECT_EQ(game->Dump()["panels"].size(), 0u);
}

}  // namespace

namespace {

// At the scene's start the reward is the time away, up to the cap, times the office's departments
// less one, times the location's income factor; collected, it is kept across a relaunch.
TEST(WelcomeTest, TheRewardAtStartFollowsTheDepartmentsAndTheLocationUpToTheCap) {
    // The rows put the absence one second below, at and one second above the cap, then far beyond
    // it and far below it, each at a different location.
    constexpr int kCap = 300000;
    const struct {
        int32_t location;
        double secondsAway;
        int32_t trucks, others;  // the truck count and every other department's level
    } cases[] = {
        {0, kCap - 1, 2, 0}, {2, kCap, 5, 3}, {3, kCap + 1, 52, 100}, {1, 1e7, 9, 1}, {4, 61, 3, 7},
    };
    for (const auto& c : cases) {
        TestGame game([&](platform::SaveStore& save) {
            platform::DateTime start;
            platform::DateTime::FromIso("2026-06-01T12:00:00", start);
            save.Save("exitTime", start.PlusSeconds(-c.secondsAway));
            save.Save("currentLevel", c.location);
            save.Save("moneyAmount", 10.0);
            save.Save("shopTrucksAmount", c.trucks);
            // Six departments share one level, hence the factor 6 in the expected value. The third
            // row gives 52 + 6 × 100 - 1 = 651.
            for (const char* key : {"wrappingLevel", "stockLevel", "loaderLevel", "workersLevel",
                                    "truckEngineLevel", "vacuumPackagingLevel"})
                save.Save(key, c.others);
            save.Save("tutorialLevel", int32_t{6});
            save.Save("isActiveFactory", true);
        });
        // With isActiveFactory saved, two steps are enough to reach the screen with the GameGUI,
        // without a call to Enter().
        game.Run("step 2");
        SCOPED_TRACE(testing::Message() << c.secondsAway << " s away at " << c.location);
        auto* gui = FindOne<GameGUI>(game.engine());
        // The factor is read from the loaded level, so the test follows the game's own figures for
        // each location instead of repeating them.
        double income =
            FindOne<game::MainController>(game.engine())->currentLevel->incomeMultiplier;
        double seconds = std::min(c.secondsAway, double{kCap});
        double expected = seconds * (c.trucks + 6.0 * c.others - 1) * income;
        EXPECT_EQ(gui->returnReward, expected);
        // The restart reloads the money from the save, so the check fails if the collected reward
        // lived only in memory.
        game.Run("click CollectBtn\nrestart\nstep 2");
        EXPECT_EQ(PlayerData::playerData->moneyAmount, 10 + expected);
    }
}

}  // namespace
