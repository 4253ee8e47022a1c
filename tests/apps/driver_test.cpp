/*
 * Drives the real binary through scripts on standard input and judges it by its exit status and
 * output. The tests cover the help text, errors with and without --strict, repeatable output, time
 * passing between two launches, the sample scripts and starting from a copied save. Runs that
 * share a data directory continue from one another's save; the others get a fresh directory or
 * :memory:.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using Result = testing_support::CommandResult;

// Runs the real binary with a script on standard input.
Result RunBinary(const std::string& args, const std::string& script,
                 const testing_support::TempDir& dir) {
    // The script goes through a file in the test's own directory, which may also be the data
    // directory. Errors are merged into the output, so tests that parse or compare it whole also
    // notice a stray message. The args reach the shell unquoted, so callers quote paths themselves
    // where needed.
    dir.Write("script.txt", script);
    return testing_support::RunCommand(testing_support::GameCommand() + " " + args + " < '" +
                                       dir.File("script.txt") + "' 2>&1");
}

TEST(DriverTest, HelpListsEveryOptionAndCommand) {
    testing_support::TempDir dir;
    Result help = RunBinary("--help", "", dir);
    EXPECT_EQ(help.status, 0);
    // Looks for substrings, so a new option or command does not fail this test until it is added
    // to the list.
    for (const char* word : {"--headless",
                             "--script",
                             "--data-dir",
                             "--seed",
                             "--screen",
                             "--pixel-ratio",
                             "--strict",
                             "step N",
                             "wait S",
                             "press X Y",
                             "move X Y",
                             "release",
                             "tap TARGET",
                             "hold TARGET S",
                             "click KEY",
                             "clock +S",
                             "restart",
                             "dump",
                             "events",
                             "factory:ID/BuyBtn",
                             "--debug",
                             "factoryPanel.factoryUpgradeBtn",
                             "shopPanel.wrappingBtn",
                             "StatisticsBtn",
                             "CloseStatisticsBtn",
                             "speedUpBtn"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST(DriverTest, BadCommandsPrintAnErrorAndStrictStops) {
    testing_support::TempDir dir;
    // Four bad lines and then a good one. Finding all four errors in the lenient run shows that it
    // carried on after each.
    std::string script = "jump\nstep x\ntap nowhere\nclick NoSuchBtn\nstep 1\n";
    Result lenient = RunBinary("--headless --data-dir :memory:", script, dir);
    EXPECT_EQ(lenient.status, 0);
    EXPECT_NE(lenient.out.find("error: unknown command \"jump\""), std::string::npos)
        << lenient.out;
    EXPECT_NE(lenient.out.find("error: step expects"), std::string::npos);
    EXPECT_NE(lenient.out.find("error: unknown target \"nowhere\""), std::string::npos);
    EXPECT_NE(lenient.out.find("error: no button \"NoSuchBtn\""), std::string::npos);
    Result strict = RunBinary("--headless --strict --data-dir :memory:", script, dir);
    EXPECT_EQ(strict.status, 2);
    // The whole output is compared: strict mode ends at the first bad line, so none of the later
    // errors may appear.
    EXPECT_EQ(strict.out, "error: unknown command \"jump\" (see --help)\n");
    // A bad option value exits with 1, apart from the 2 of a failed script line.
    EXPECT_EQ(RunBinary("--headless --seed banana", "", dir).status, 1);
}

TEST(DriverTest, TheSameScriptGivesTheSameOutputByteForByte) {
    // Separate directories, or the second run would start from the save of the first and differ.
    testing_support::TempDir first, second;
    std::string script =
        "step 1\ntap marker\nstep 2\nclick factory:0/BuyBtn\nclick TapSpeedBtn\nwait "
        "45\ndump\nevents\n";
    Result a =
        RunBinary("--headless --seed 4 --epoch 2026-03-01T08:00:00 --data-dir " + first.path(),
                  script, first);
    Result b =
        RunBinary("--headless --seed 4 --epoch 2026-03-01T08:00:00 --data-dir " + second.path(),
                  script, second);
    EXPECT_EQ(a.status, 0);
    // Without this, two runs that failed in the same way would also compare equal.
    EXPECT_NE(a.out.find("\"scene\":\"FactoryScene\""), std::string::npos);
    EXPECT_EQ(a.out, b.out);
}

TEST(DriverTest, TheClockCommandMovesTheWelcomeBackPeriod) {
    testing_support::TempDir dir;
    std::string args = "--headless --debug --epoch 2026-03-01T08:00:00 --data-dir " + dir.path();
    // Leaves a save behind in dir for the relaunch below, which uses the same arguments and so
    // starts at the same epoch again.
    RunBinary(args, "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\n", dir);
    // The clock moves before the first step, so the game finds the 600 s already gone when it
    // plays.
    Result back = RunBinary(args, "clock +600\nstep 2\ndump\n", dir);
    // The first run's money change stored its exit time, a few steps after the epoch; the
    // relaunch 600 s after the epoch pays for the whole seconds between.
    auto dump = nlohmann::json::parse(back.out);
    EXPECT_EQ(dump["gameGUI"]["shown"]["WelcomePanel"], true);
    double reward = dump["gameGUI"]["returnReward"];
    // Exact, because part seconds are dropped: an exit time stored 0.06 s after the epoch leaves
    // 599.94 s, which counts as 599 and pays one per second here.
    EXPECT_EQ(reward, 599.0);
}

}  // namespace

namespace {

TEST(DriverTest, TheSampleScriptsRunWithoutAnError) {
    int scripts = 0;
    for (auto& entry : std::filesystem::directory_iterator(
             std::string(engine::build_paths::SourceDir()) + "/tools/scripts")) {
        // The folder holds other files too, such as heavy_save.sql, which are not driver scripts.
        if (entry.path().extension() != ".txt") continue;
        // A new directory for each script, so the result does not depend on the order in which the
        // folder is listed, which is unspecified.
        testing_support::TempDir dir;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Result result =
            RunBinary("--headless --debug --strict --data-dir " + dir.path(), script, dir);
        // With --strict one bad command is enough for a nonzero status. The output is cut to 500
        // characters to keep a failure readable.
        EXPECT_EQ(result.status, 0) << entry.path() << "\n" << result.out.substr(0, 500);
        ++scripts;
    }
    // Guards against a pass with nothing run, for example after the scripts were moved or renamed.
    EXPECT_GE(scripts, 3);
}

}  // namespace

namespace {

TEST(DriverTest, SaveFromStartsFromACopyAndLeavesTheFileAlone) {
    // The save is built with the sqlite3 shell, so a machine without it skips the test instead of
    // failing.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell";
    testing_support::TempDir dir;
    std::string file = dir.File("SaveData.db");
    std::string seed = "sqlite3 '" + file + "' < '" +
                       std::string(engine::build_paths::SourceDir()) +
                       "/tools/scripts/heavy_save.sql'";
    ASSERT_EQ(std::system(seed.c_str()), 0);
    std::ifstream before(file, std::ios::binary);
    // Read before the game starts, as the reference for the comparison at the end.
    std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    Result run = RunBinary("--headless --data-dir :memory: --save-from '" + file + "'",
                           "step 2\nwait 10\ndump\n", dir);
    ASSERT_EQ(run.status, 0) << run.out;
    // Parses the whole output, so the dump must be the one thing printed; an extra line would make
    // the parse throw.
    auto dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["scene"], "FactoryScene");
    // Shows that the values in the file reached the game, and not just that it started.
    EXPECT_EQ(dump["playerData"]["shopTrucksAmount"], 52);
    std::ifstream after(file, std::ios::binary);
    // Compares bytes, not values, so even a rewrite of the file that kept the same contents would
    // show.
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()),
        bytes);
}

}  // namespace
