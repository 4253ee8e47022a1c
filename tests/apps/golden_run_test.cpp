#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/build_paths.h"
#include "tests/support/file_bytes.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Whole sessions of play, one per location, whose output (every dump and every event) must
// stay byte for byte as recorded: a change of any rule, text, event or save shows here.
// After a change meant to alter them, record them again and review the difference:
//   CARGOTOWN_GOLDEN_RECORD=1 build/cargotown_tests --gtest_filter='*GoldenRun*'
namespace {

using testing_support::CommandResult;
using testing_support::ReadBytes;
using testing_support::TempDir;

const std::string kGolden = std::string(engine::build_paths::SourceDir()) + "/tests/golden/";

CommandResult Cargotown(const std::string& args) {
    return testing_support::RunCommand(testing_support::GameCommand() + " " + args);
}

class GoldenRunTest : public testing::TestWithParam<int> {};

TEST_P(GoldenRunTest, PlaysAsRecorded) {
    const std::string location = "location" + std::to_string(GetParam());
    TempDir dir;
    CommandResult imported = Cargotown("--import-save '" + kGolden + location +
                                       ".save.json' --data-dir '" + dir.path() + "' 2>&1");
    ASSERT_EQ(imported.status, 0) << imported.out;
    CommandResult run = Cargotown("--headless --epoch 2026-01-05T10:00:00 --seed 7 --data-dir '" +
                                  dir.path() + "' --script '" + kGolden + "play.txt'");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string expected = kGolden + location + ".out";
    if (std::getenv("CARGOTOWN_GOLDEN_RECORD")) testing_support::WriteBytes(expected, run.out);
    // Compared whole; on a difference, the first differing line says where to look.
    std::string recorded = ReadBytes(expected);
    if (run.out == recorded) return;
    size_t at = 0;
    while (at < run.out.size() && at < recorded.size() && run.out[at] == recorded[at]) ++at;
    size_t line = run.out.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    FAIL() << location << " differs from " << expected << " at byte " << at
           << ":\n  played:   " << run.out.substr(at > 80 ? at - 80 : line, 200)
           << "\n  recorded: " << recorded.substr(at > 80 ? at - 80 : line, 200);
}

INSTANTIATE_TEST_SUITE_P(EveryLocation, GoldenRunTest, testing::Range(0, 6));

}  // namespace
