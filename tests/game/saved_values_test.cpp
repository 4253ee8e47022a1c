/*
 * Starts whole games on a prepared save store and checks what stored values are read as and
 * whether a correction was logged. A test seeds the store in the TestGame callback, lets the
 * script language advance the game, then compares the dump, the live PlayerData::playerData or the
 * store itself with what it expects. The big table goes through StartWith and Reports, with the
 * factory caps fetched by CapsOf from a game of their own. Seeding has to come before the first
 * step, because the values are read while the game starts. The overflow check on the office sum
 * needs no game and works on a bare PlayerData.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::PlayerData;
using nlohmann::json;
using platform::DateTime;
using platform::SaveValue;
using testing_support::TestGame;

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
// NaN compares false with every number, itself included, so it can slip past a range check written
// as x < low or x > high.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How many log lines report a correction of `key`.
int Reports(TestGame& game, const std::string& key) {
    // The closing quote is part of the search text, so a key that is merely the beginning of a
    // longer key is not counted for it. The result is a count rather than a yes or no, which lets
    // the tests tell one report from a repeated one.
    auto& lines = game.engine().log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find("save: \"" + key + "\"") != std::string::npos;
    }));
}

// A saved game in progress at location 0 with one stored value replaced.
std::unique_ptr<TestGame> StartWith(const std::string& key, const SaveValue& value) {
    // The key under test is written after isActiveFactory, so a caller may pass isActiveFactory
    // itself, as CapsOf does.
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("isActiveFactory", true);
        save.Save(key, value);
    });
    game->Run("step 2");
    return game;
}

// The level caps that the shipped content gives location 0's factory with this id.
struct FactoryCaps {
    int32_t level, manager;
};
// The factories are reached through GameData::gameData, so a game has to be started first. The
// caps are returned by value because that game is destroyed when the function returns. An unknown
// id makes at() throw.
FactoryCaps CapsOf(size_t factoryID) {
    auto game = StartWith("isActiveFactory", true);
    const game::Factory& f = *game::GameData::gameData->factories.at(factoryID);
    return {f.maxLevel, f.maxManagerLevel};
}

// Gives the ids from 0 to count - 1, so Range(3) is {0, 1, 2}. The count must not be negative,
// since the cast to size_t would turn it into a huge length.
std::vector<int32_t> Range(int32_t count) {
    std::vector<int32_t> list(static_cast<size_t>(count));
    std::iota(list.begin(), list.end(), 0);
    return list;
}

TEST(SavedValuesTest, EveryKeyIsReadWithinItsRange) {
    // The type of the stored value matters as much as its size. A whole-number double 2.0 for
    // currentLevel is read as 2 and reported, while an int32_t 500 for moneyAmount is read as
    // 500.0 without a report. The expected side is JSON so that numbers, flags and lists fit in
    // one table.
    struct Case {
        std::string key;
        SaveValue stored;
        json expected;
        bool reported;
    };
    // The shipped content: five factories with the caps of factory 1 below, five stages.
    const FactoryCaps caps = CapsOf(1);
    // Level lists are corrected item by item and then filled up to five: {-5, 1000, 3} becomes {0,
    // caps.level, 3, 0, 0}. Filling alone is not reported, as {400, 2} shows. In managersLevels a
    // missing item becomes 1, but a stored -1 becomes 0. ownFactories drops bad and repeated ids
    // instead of clamping them, so {1, 1, 2, -1} becomes {1, 2}, and it keeps the stored order, as
    // {4, 0} shows.
    const std::vector<Case> cases = {
        {"currentLevel", int32_t{99}, 5, true},
        {"currentLevel", int32_t{-1}, 0, true},
        {"currentLevel", 2.0, 2, true},
        {"prestige", int32_t{3}, 3, false},
        {"prestige", int32_t{-5}, 1, true},
        {"prestige", int32_t{77}, 3, true},
        {"prestige", int32_t{2}, 3, true},
        {"moneyAmount", kNaN, 100.0, true},
        {"moneyAmount", 1e308, 1e300, true},
        {"moneyAmount", std::numeric_limits<double>::infinity(), 1e300, true},
        {"moneyAmount", -50.0, 0.0, true},
        {"moneyAmount", int32_t{500}, 500.0, false},
        {"packagesInStock", -3.0f, 0.0, true},
        {"packagesInStock", 1e9f, 10.0, true},
        {"packagesInStock", 9.5f, 9.5, false},
        {"factoriesLevels", std::vector<int32_t>{-5, 1000, 3}, json({0, caps.level, 3, 0, 0}),
         true},
        {"factoriesLevels", std::vector<int32_t>{400, 2}, json({400, 2, 0, 0, 0}), false},
        {"factoriesLevels", int32_t{4}, json({0, 0, 0, 0, 0}), true},
        {"managersLevels", std::vector<int32_t>{0, 99, -1}, json({0, caps.manager, 0, 1, 1}), true},
        {"ownFactories", std::vector<int32_t>{99}, json::array(), true},
        {"ownFactories", std::vector<int32_t>{1, 1, 2, -1}, json({1, 2}), true},
        {"ownFactories", Range(100000), json({0, 1, 2, 3, 4}), true},
        {"ownFactories", std::vector<int32_t>{4, 0}, json({4, 0}), false},
        {"totalOwnFactories", std::vector<int32_t>(100000, 1), json(std::vector<int>(10000, 1)),
         true},
        {"shopManagerLevel", int32_t{0}, 0, false},
        {"shopManagerLevel", int32_t{51}, 50, true},
        {"shopManagerLevel", int32_t{-1}, 0, true},
        {"wrappingLevel", int32_t{1000000}, 100, true},
        {"wrappingLevel", int32_t{100}, 100, false},
        {"stockLevel", int32_t{-1}, 0, true},
        {"loaderLevel", int32_t{101}, 100, true},
        {"workersLevel", kIntMax, 100, true},
        {"truckEngineLevel", kIntMin, 0, true},
        {"vacuumPackagingLevel", 12.0f, 12, true},
        {"shopTrucksAmount", int32_t{1}, 2, true},
        {"shopTrucksAmount", int32_t{53}, 52, true},
        {"shopTrucksAmount", int32_t{52}, 52, false},
        {"cityLevel", kIntMin, 0, true},
        {"cityLevel", kIntMax, 5, true},
        {"cityLevel", int32_t{1000000}, 5, true},
        {"cityLevel", int32_t{6}, 5, true},
        {"cityLevel", int32_t{5}, 5, false},
        {"cityLevel", 3.0, 3, true},
        {"deliveriesAmount", int32_t{-5}, 0, true},
        {"deliveriesAmount", kIntMax, kIntMax, false},
        {"productionAmount", static_cast<float>(kNaN), 0.0, true},
        {"productionAmount", -1.0f, 0.0, true},
        {"productionAmount", int32_t{40}, 40.0, false},
        {"balloons", int32_t{-1}, 0, true},
        {"bonusCoins", kIntMin, 0, true},
        {"balloons", kIntMax, 1000000, true},
        {"tutorialLevel", int32_t{-1}, 0, true},
        {"tutorialLevel", int32_t{7}, 7, false},
        {"tutorialLevel", kIntMax, 1000, true},
        {"isRated", int32_t{1}, true, false},
        {"isRated", int32_t{7}, false, true},
        {"ratedRating", int32_t{9}, 5, true},
        {"rateAttempts", int32_t{-2}, 0, true},
        {"reducedMotion", int32_t{1}, true, false},
        {"reducedMotion", 0.5, false, true},
        {"vibration", int32_t{0}, false, false},
        {"vibration", 0.5, true, true},
        {"exitTime", int32_t{5}, nullptr, true},
    };
    for (const Case& c : cases) {
        auto game = StartWith(c.key, c.stored);
        auto dump = game->Dump();
        // Checked before the player data, and fatal: if the game did not reach the factory scene,
        // the test ends here with the key in its message.
        ASSERT_EQ(dump["scene"], "FactoryScene") << c.key;
        // For exitTime only the report is compared, and the nullptr in its row is never used.
        if (c.key != "exitTime") {
            EXPECT_EQ(dump["playerData"][c.key], c.expected) << c.key;
        }
        // An exact count, so a correction logged twice fails just as a missing one does, and so
        // does a report for a value that was fine.
        EXPECT_EQ(Reports(*game, c.key), c.reported ? 1 : 0) << c.key;
    }
}

TEST(SavedValuesTest, AnExitTimeOutsideTheKeptYearsPaysNoWelcomeBack) {
    // One time far in the past, one a microsecond below zero and one far in the future. Each must
    // leave the welcome panel hidden and be reported once.
    for (DateTime when : {DateTime{std::numeric_limits<int64_t>::min() / 2}, DateTime{-1},
                          DateTime{std::numeric_limits<int64_t>::max() / 2}}) {
        auto game = StartWith("exitTime", when);
        auto* gui = testing_support::FindOne<game::GameGUI>(game->engine());
        ASSERT_NE(gui, nullptr);
        EXPECT_FALSE(gui->welcomePanel->activeSelf()) << when.localMicros;
        EXPECT_EQ(Reports(*game, "exitTime"), 1);
    }
}

TEST(SavedValuesTest, BadValuesAreReportedOnceAndTheRestOfTheProgressPlaysOn) {
    // Several bad values are stored together, so one correction must not cost the player the good
    // values beside it.
    TestGame game([](platform::SaveStore& save) {
        save.Save("isActiveFactory", 1.0);  // another type tag: converted, not dropped
        save.Save("cityLevel", int32_t{1000000});
        save.Save("moneyAmount", kNaN);
        save.Save("ownFactories", std::vector<int32_t>{0, 99});
        save.Save("factoriesLevels", std::vector<int32_t>{12});
        save.Save("tutorialLevel", int32_t{6});
    });
    game.Run("step 2");
    ASSERT_EQ(game.Dump()["scene"], "FactoryScene");
    // The unknown id 99 is dropped and factory 0 stays owned, with its stored level 12 kept in the
    // next check.
    EXPECT_EQ(PlayerData::playerData->ownFactories, std::vector<int32_t>{0});
    EXPECT_EQ(PlayerData::playerData->factoriesLevels[0], 12);
    // Playing on shows that the corrected state still works: deliveries must rise from zero. Money
    // must be finite at the end, since a NaN that got into the balance would survive every later
    // addition.
    game.Run("wait 240");
    auto player = game.Dump()["playerData"];
    EXPECT_GT(player["deliveriesAmount"].get<int>(), 0);
    EXPECT_TRUE(std::isfinite(player["moneyAmount"].get<double>()));
    EXPECT_EQ(player["cityLevel"], 5);
    // The same bad values at the next launch: still playable, each reported once again.
    game.Run("restart\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "FactoryScene");
    EXPECT_EQ(Reports(game, "ownFactories"), 1);
}

TEST(SavedValuesTest, CountersSaturateInsteadOfWrapping) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("isActiveFactory", true);
        save.Save("deliveriesAmount", kIntMax);
        save.Save("timesLaunched", kIntMax);
        save.Save("moneyAmount", 1e300);
    });
    game.Run("step 2");
    // The balance already stands at 1e300, so adding as much again would give 2e300 without a
    // limit. The NaN that follows must leave the balance untouched.
    PlayerData::playerData->AddMoney(1e300, true);
    PlayerData::playerData->AddMoney(kNaN, false);
    EXPECT_EQ(PlayerData::playerData->deliveriesAmount, kIntMax);
    EXPECT_EQ(PlayerData::playerData->moneyAmount, 1e300);
    // One more than kIntMax does not fit in int32_t, and signed overflow is undefined in C++. The
    // fallback 0 makes a missing key fail here too.
    EXPECT_EQ(game.session().save().Get<int32_t>("timesLaunched", 0), kIntMax);
}

TEST(SavedValuesTest, TheOfficeCounterSumDoesNotOverflow) {
    PlayerData player;
    player.shopTrucksAmount = player.wrappingLevel = player.stockLevel = kIntMax;
    // Three times 2147483647 is 6442450941, which needs 64 bits. The int64_t operand makes the
    // multiplication on the expected side 64-bit as well.
    EXPECT_EQ(player.OfficeCounterSum(), 3 * int64_t{kIntMax});
}

}  // namespace

namespace {

// The three keys other objects keep go through the same checks as the progress.
TEST(SavedValuesTest, SoundConsentAndLaunchCountAreReadWithTheirChecks) {
    struct Case {
        const char* key;
        SaveValue stored;
        bool sound, consent, firstLaunch;
    };
    // A stored timesLaunched never counts as a first launch here, even when it is -5, 0.4 or 0.
    // For isSound, 2.5 gives sound on, the same result as in the rows that store no isSound.
    const Case cases[] = {
        {"isSound", int32_t{0}, false, false, false},
        {"isSound", 2.5, true, false, false},
        {"gdprAccepted", int32_t{1}, true, true, false},
        {"timesLaunched", int32_t{-5}, true, false, false},
        {"timesLaunched", 0.4, true, false, false},
        {"timesLaunched", int32_t{0}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TestGame game([&](platform::SaveStore& save) {
            // The other keys get a launch count of 3, so their rows start as a returning player.
            // The timesLaunched rows must supply the count themselves.
            if (std::string(c.key) != "timesLaunched") save.Save("timesLaunched", int32_t{3});
            save.Save(c.key, c.stored);
        });
        game.Run("step 2");
        auto dump = game.Dump();
        EXPECT_EQ(dump["audioController"]["isSound"], c.sound);
        bool firstLaunch = false;
        // The first-launch flag is not in the dump, so it is taken from the launch event's
        // first_start parameter. The fallback text lets events without a step_name pass by.
        for (auto& event : game.Events())
            if (event["params"].value("step_name", "") == "01_app_launch")
                firstLaunch = event["params"]["first_start"] == 1;
        EXPECT_EQ(firstLaunch, c.firstLaunch);
        EXPECT_EQ(game.session().ads().HasUserConsent(), c.consent);
    }
}

}  // namespace
