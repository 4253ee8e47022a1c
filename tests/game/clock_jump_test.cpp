#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/build_paths.h"
#include "game/location/main_controller.h"
#include "game/production/level.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "platform/clock.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::PlayerData;
using platform::DateTime;
using testing_support::FindOne;
using testing_support::TestGame;

DateTime At(const std::string& iso) {
    DateTime when;
    EXPECT_TRUE(DateTime::FromIso(iso, when)) << iso;
    return when;
}

// Played a while, left with the clock moved between the two launches: the welcome-back pays
// for the time away as the clock shows it, within 0 to 300000 seconds, and nothing in the
// game goes negative, NaN or infinite.
TEST(ClockJumpTest, TheWelcomeBackAndTheTimersStaySaneWhateverTheClockDoes) {
    struct Case {
        std::string name;
        std::string epoch;
        double shift;
        double paidSeconds;  // whole seconds of absence the reward pays for
    };
    const std::vector<Case> cases = {
        {"an hour away", "2026-06-01T12:00:00", 3600, 3600},
        {"clock set back a day", "2026-06-01T12:00:00", -86400, 0},
        {"forward by five days", "2026-06-01T12:00:00", 5 * 86400, 300000},
        {"across 2038", "2038-01-19T02:14:07", 7200, 7200},
        {"time zone two hours west", "2026-06-01T12:00:00", -7200, 0},
        {"time zone nine hours east", "2026-06-01T12:00:00", 9 * 3600, 32400},
        {"absurdly forward", "2026-06-01T12:00:00", 1e308, 300000},
        {"absurdly back", "2026-06-01T12:00:00", -1e308, 0},
        {"at the end of the kept years", "9999-12-31T22:00:00", 1e12, 7199},
    };
    for (const Case& c : cases) {
        TestGame game({}, engine::build_paths::ContentDir(), c.epoch);
        game.Enter();
        game.Run("click DebugMoneyBtn");  // a money change stores the exit time
        game.Run("clock " + std::to_string(c.shift) + "\nrestart\nstep 2");
        auto* gui = FindOne<game::GameGUI>(game.engine());
        ASSERT_NE(gui, nullptr) << c.name;
        int income = FindOne<game::MainController>(game.engine())->currentLevel->incomeMultiplier;
        // One office department above the first truck: the reward per second is the income.
        EXPECT_NEAR(gui->returnReward, c.paidSeconds * income, income) << c.name;
        const PlayerData& player = *PlayerData::playerData;
        DateTime now = *player.exitTime;
        EXPECT_EQ(now.Clamped(), now) << c.name;
        EXPECT_TRUE(std::isfinite(player.moneyAmount) && player.moneyAmount >= 0) << c.name;
        auto* controller = FindOne<game::MainController>(game.engine());
        game.Run("wait 5");
        EXPECT_GT(controller->timeFromStart, 0) << c.name;
        EXPECT_TRUE(std::isfinite(controller->timeToCoin)) << c.name;
        // What a money change stores after the jump is a date the next launch can read.
        game.Run("click DebugMoneyBtn\nrestart\nstep 2");
        EXPECT_GE(game.session().save().Get<DateTime>("exitTime", DateTime{-1}).localMicros, 0)
            << c.name;
    }
}

TEST(ClockJumpTest, DatesSaturateAtTheKeptYears) {
    DateTime start = At("2026-06-01T12:00:00");
    EXPECT_EQ(start.PlusSeconds(1e308), DateTime::Latest());
    EXPECT_EQ(start.PlusSeconds(-1e308), DateTime::Earliest());
    EXPECT_EQ(start.PlusSeconds(std::nan("")), start);
    EXPECT_EQ(start.PlusSeconds(90).SecondsSince(start), 90);
    EXPECT_EQ(At("9999-12-31T23:59:59").PlusSeconds(5), DateTime::Latest());
    platform::SystemClock clock;
    clock.Shift(1e308);
    clock.Shift(1e308);
    EXPECT_EQ(clock.Now(), DateTime::Latest());
    clock.Shift(-1e308);
    clock.Shift(-1e308);
    clock.Shift(-1e308);
    EXPECT_EQ(clock.Now(), DateTime::Earliest());
}

}  // namespace
