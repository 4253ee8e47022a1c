/*
 * Checks that out-of-range input is refused at two entry points: script commands run in an
 * in-process game, and the --epoch option given to ParseOptions. For commands, an unchanged step
 * counter is the proof that nothing ran before the error. For the option, the result must be empty
 * and the error must name it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/cargotown/options.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// Commands that would run for ever or convert out of range are refused before anything runs.
TEST(DriverBoundsTest, CountsAndDurationsBeyondTheBoundAreRefused) {
    TestGame game;
    game.Enter();
    int64_t before = game.engine().stepCount;
    // 4294967296 is 2 to the power of 32, which cut down to 32 bits would turn into factory 0.
    // 60000000 steps are above the limit of 50000000.
    for (const char* command :
         {"wait 1e12", "wait 1e308", "wait 1000000.5", "step 1e18", "step 9223372036854775808",
          "step 60000000", "hold factory:0 1e12", "hold office 1e308", "wait -1", "step -1",
          // Factory IDs and pixels beyond what the game's numbers hold.
          "tap factory:1e300", "hold factory:-1e300 1", "click factory:1e300/BuyBtn",
          "click factory:4294967296/BuyBtn", "press 1e300 0", "move 0 -1e300"}) {
        std::string out = game.Run(command);
        EXPECT_EQ(out.rfind("error: ", 0), 0u) << command << ": " << out;
        EXPECT_EQ(game.engine().stepCount, before) << command;
    }
    // Right at the bound (in steps of 0.02 s) is still a valid command.
    EXPECT_EQ(game.Run("step 0\nwait 0\nwait 0.04"), "");
    // Only wait 0.04 moves the game: 0.04 / 0.02 = 2 steps.
    EXPECT_EQ(game.engine().stepCount, before + 2);
}

TEST(DriverBoundsTest, TheEpochMustBeADateTheGameKeeps) {
    struct Case {
        std::string epoch;
        bool accepted;
    };
    // The accepted 2038 date is one second past what signed 32-bit seconds hold, and the refused
    // 1969 one is a second before the earliest date.
    for (const Case& c : std::vector<Case>{{"2026-06-01T12:00:00", true},
                                           {"1970-01-01T00:00:00", true},
                                           {"9999-12-31T23:59:59", true},
                                           {"2038-01-19T03:14:08", true},
                                           {"-0001-06-01T12:00:00", false},
                                           {"1969-12-31T23:59:59", false},
                                           {"10000-01-01T00:00:00", false},
                                           {"", false},
                                           {"2026-02-30T12:00:00", false}}) {
        // argv keeps only a pointer, so this string has to outlive the ParseOptions call.
        std::string arg = c.epoch;
        const char* argv[] = {"cargotown", "--headless", "--epoch", arg.c_str()};
        std::string error;
        auto options = driver::ParseOptions(4, const_cast<char**>(argv), error);
        EXPECT_EQ(options.has_value(), c.accepted) << "\"" << c.epoch << "\": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("--epoch"), std::string::npos);
        }
    }
}

}  // namespace
