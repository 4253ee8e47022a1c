/*
 * Checks ParseCommand, which turns one line and the engine's step length into either a Command or
 * a CommandError, without a game running. Times are converted to whole steps here, and both step
 * counts and times are held to a bound of 50,000,000 steps. Each test therefore first asserts
 * which alternative the variant holds, then reads the verb, figures or message from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "apps/cargotown/command_reader.h"

namespace {

using driver::Command;
using driver::CommandError;
using driver::ParseCommand;
using driver::Verb;

// What a line reads as: the verb and the figure it carries, or the start of the refusal.
struct Case {
    std::string line;
    Verb verb;
    int64_t steps = 0;
    // Empty means the line must be accepted; otherwise the message must begin with this text, and
    // `verb` and `steps` are not looked at.
    std::string refusal = "";
};

TEST(CommandReaderTest, CountsAndDurationsAreReadAsStepsWithinTheBound) {
    // At 0.02 s a step, `wait 1` is 50 steps, and `wait 0.03` is 1.5 steps, read as 2. The longest
    // wait, 1000000 s, is exactly the 50,000,000 step bound. 9223372036854775808 is one more than
    // a signed 64-bit integer holds. A blank or comment line is no error: it reads as kNone with 0
    // steps.
    const std::vector<Case> cases = {
        {"step 10", Verb::kStep, 10},
        {"step 50000000", Verb::kStep, 50'000'000},
        {"step 50000001", Verb::kNone, 0,
         "step expects a whole number of steps from 0 to 50000000"},
        {"step 1.5", Verb::kNone, 0, "step expects"},
        {"step 9223372036854775808", Verb::kNone, 0, "step expects"},
        {"wait 1", Verb::kWait, 50},
        {"wait 0.03", Verb::kWait, 2},
        {"wait 1000000", Verb::kWait, 50'000'000},
        {"wait 1000000.01", Verb::kNone, 0, "wait expects seconds from 0 to 1000000"},
        {"wait nan", Verb::kNone, 0, "wait expects"},
        {"wait inf", Verb::kNone, 0, "wait expects"},
        {"wait -0.5", Verb::kNone, 0, "wait expects"},
        {"hold office 2", Verb::kHold, 100},
        {"hold factory:3 0", Verb::kHold, 0},
        {"hold office 1e7", Verb::kNone, 0, "hold expects TARGET and seconds"},
        {"step 4 # a comment", Verb::kStep, 4},
        {"  # only a comment", Verb::kNone},
        {"", Verb::kNone},
    };
    // The engine's step length is a float: 0.02f is a little less than 0.02, and the
    // longest wait still runs.
    for (double stepLength : {0.02, static_cast<double>(0.02f)}) {
        // With 0.02f, dividing 1 by the step length gives about 50.000001, which must still read
        // as 50 and not 51. The longest wait divides to about 50,000,001.1, yet 50,000,000 is
        // expected.
        for (const Case& c : cases) {
            auto parsed = ParseCommand(c.line, stepLength);
            if (!c.refusal.empty()) {
                ASSERT_TRUE(std::holds_alternative<CommandError>(parsed)) << c.line;
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                EXPECT_EQ(std::get<CommandError>(parsed).message.rfind(c.refusal, 0), 0u)
                    << c.line << ": " << std::get<CommandError>(parsed).message;
                continue;
            }
            // The message after << is built only when the assertion fails, which is when the
            // variant holds the CommandError that it reads.
            ASSERT_TRUE(std::holds_alternative<Command>(parsed))
                << c.line << " at " << stepLength << ": " << std::get<CommandError>(parsed).message;
            EXPECT_EQ(std::get<Command>(parsed).verb, c.verb) << c.line;
            EXPECT_EQ(std::get<Command>(parsed).steps, c.steps) << c.line;
        }
    }
}

// A very short step length, as a settings file could ask for, keeps the step bound too: the
// seconds a command may run would otherwise be billions of steps.
TEST(CommandReaderTest, AShortStepLengthKeepsTheStepBound) {
    // One second would be a billion steps here. The limit in the message follows the step length:
    // 0.0500000015 s is 50,000,001.5 steps of 1e-9 s, far below the usual 1000000 s.
    auto wait = ParseCommand("wait 1", 1e-9);
    ASSERT_TRUE(std::holds_alternative<CommandError>(wait));
    EXPECT_EQ(std::get<CommandError>(wait).message, "wait expects seconds from 0 to 0.0500000015");
    // A count of steps needs no conversion, so its bound is the same at any step length.
    auto step = ParseCommand("step 50000000", 1e-9);
    ASSERT_TRUE(std::holds_alternative<Command>(step));
    EXPECT_EQ(std::get<Command>(step).steps, 50'000'000);
    auto error = ParseCommand("step 50000001", 1e-9);
    ASSERT_TRUE(std::holds_alternative<CommandError>(error));
    EXPECT_EQ(std::get<CommandError>(error).message,
              "step expects a whole number of steps from 0 to 50000000");
}

TEST(CommandReaderTest, TargetsPixelsAndWordsAreCheckedBeforeAnythingRuns) {
    struct Refusal {
        std::string line;
        std::string message;
    };
    // Messages are compared whole, and carry neither the "error: " prefix nor the newline that the
    // driver's output has. 2147483648 is one past the largest 32-bit signed integer, and 1e999 is
    // beyond the range of a double. Commands that take no arguments refuse extra words instead of
    // ignoring them.
    const std::vector<Refusal> refusals = {
        {"tap factory:1e300",
         "unknown target \"factory:1e300\" (marker, office, factory:ID, "
         "balloon, coin, or a button's key)"},
        {"tap factory:2147483648",
         "unknown target \"factory:2147483648\" (marker, office, "
         "factory:ID, balloon, coin, or a button's key)"},
        {"hold factory:1.5 1",
         "unknown target \"factory:1.5\" (marker, office, factory:ID, "
         "balloon, coin, or a button's key)"},
        {"press 1e300 0", "press expects X Y pixels"},
        {"move 0 -1e7", "move expects X Y pixels"},
        {"press 10", "press expects X Y pixels"},
        {"clock 1e999", "clock expects +S or -S seconds"},
        {"ads fill 1.5", "ads fill expects a rate from 0 to 1"},
        {"ads fill nan", "ads fill expects a rate from 0 to 1"},
        {"ads ready now",
         "ads expects ready, unready, fill RATE, reward, click, close, fail or "
         "failshow"},
        {"network maybe", "network expects on or off"},
        {"click", "click expects a button NAME"},
        {"screenshot a b", "screenshot expects a FILE"},
        {"teleport 1 2", "unknown command \"teleport\" (see --help)"},
        {"dump now", "dump takes no arguments"},
        {"events 3", "events takes no arguments"},
        {"release 10 20", "release takes no arguments"},
        {"restart please", "restart takes no arguments"},
    };
    for (const Refusal& r : refusals) {
        auto parsed = ParseCommand(r.line, 0.02);
        ASSERT_TRUE(std::holds_alternative<CommandError>(parsed)) << r.line;
        EXPECT_EQ(std::get<CommandError>(parsed).message, r.message) << r.line;
    }
    // A negative ID is still a whole number, so it passes. The parser is given only the line and
    // the step length, so it cannot tell whether such a factory exists; the name keeps the target
    // as written.
    auto tap = ParseCommand("tap factory:-3", 0.02);
    ASSERT_TRUE(std::holds_alternative<Command>(tap));
    EXPECT_EQ(std::get<Command>(tap).name, "factory:-3");
    // Pixels may be negative or fractional. Both figures are exact as floats, so plain equality
    // holds, as it does for the rate 0.25 below.
    auto press = ParseCommand("press 540 -960.5", 0.02);
    ASSERT_TRUE(std::holds_alternative<Command>(press));
    EXPECT_EQ(std::get<Command>(press).x, 540.0f);
    EXPECT_EQ(std::get<Command>(press).y, -960.5f);
    auto fill = ParseCommand("ads fill 0.25", 0.02);
    ASSERT_TRUE(std::holds_alternative<Command>(fill));
    EXPECT_EQ(std::get<Command>(fill).ads, driver::AdsAction::kFill);
    EXPECT_EQ(std::get<Command>(fill).fillRate, 0.25);
}

}  // namespace
