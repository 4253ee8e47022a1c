#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/file_bytes.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::TempDir;

// One launch of the real game on the save in `dir`; standard error is kept apart.
struct Launch {
    CommandResult run;
    std::string errors;
    std::vector<nlohmann::json> dumps;
};

Launch Play(const TempDir& dir, const std::string& script) {
    dir.Write("script.txt", script);
    Launch launch;
    launch.run = testing_support::RunCommand(
        testing_support::GameCommand() +
        " --headless --debug --epoch 2026-03-01T08:00:00 --data-dir '" + dir.path() +
        "' --script '" + dir.File("script.txt") + "' 2>'" + dir.File("errors.txt") + "'");
    launch.errors = ReadBytes(dir.File("errors.txt"));
    std::string line;
    for (size_t start = 0, end; start < launch.run.out.size(); start = end + 1) {
        end = launch.run.out.find('\n', start);
        if (end == std::string::npos) end = launch.run.out.size();
        line = launch.run.out.substr(start, end - start);
        if (!line.empty() && line[0] == '{') launch.dumps.push_back(nlohmann::json::parse(line));
    }
    return launch;
}

double Money(const nlohmann::json& dump) {
    return dump["playerData"]["moneyAmount"].get<double>();
}

const nlohmann::json& Widget(const nlohmann::json& dump, const char* key) {
    return dump["gameGUI"]["widgets"][key];
}

TEST(SaveRecoveryTest, ADamagedSaveComesBackFromTheLastStartAndThePlayerIsTold) {
    TempDir dir;
    const std::string save = dir.File("SaveData.db");
    // Three launches, each adding money: the third start keeps a copy of what the second left.
    Launch first = Play(dir, "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\ndump\n");
    Launch second = Play(dir, "click CollectBtn\nclick DebugMoneyBtn\ndump\n");
    Launch third = Play(dir, "click CollectBtn\nclick DebugMoneyBtn\ndump\n");
    ASSERT_EQ(third.dumps.size(), 1u) << third.run.out << third.errors;
    const double afterSecond = Money(second.dumps.back());
    ASSERT_LT(Money(first.dumps.back()), afterSecond);
    ASSERT_LT(afterSecond, Money(third.dumps.back()));

    std::string bytes = ReadBytes(save);
    ASSERT_GE(bytes.size(), 8192u);
    std::mt19937 rng(11);
    for (size_t i = 4096 + 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
    WriteBytes(save, bytes);

    Launch damaged = Play(dir, "step 1\ndump\nwait 10\ndump\n");
    EXPECT_EQ(damaged.run.status, 0);
    ASSERT_EQ(damaged.dumps.size(), 2u) << damaged.run.out << damaged.errors;
    EXPECT_NE(damaged.errors.find("is damaged"), std::string::npos) << damaged.errors;
    EXPECT_NE(damaged.errors.find("SaveData.db.1"), std::string::npos) << damaged.errors;
    EXPECT_EQ(Money(damaged.dumps[0]), afterSecond);
    EXPECT_TRUE(Widget(damaged.dumps[0], "notice")["shown"].get<bool>());
    EXPECT_EQ(Widget(damaged.dumps[0], "noticeText")["text"],
              "Save damaged: restored an earlier copy");
    // The notice goes after a few seconds; the damaged file stays beside the save as it was.
    EXPECT_FALSE(Widget(damaged.dumps[1], "notice")["shown"].get<bool>());
    int kept = 0;
    for (auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("SaveData.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            ++kept;
            EXPECT_EQ(ReadBytes(entry.path().string()), bytes);
        }
    }
    EXPECT_EQ(kept, 1);

    // The restored save plays on and saves as usual across the next relaunch.
    Launch after = Play(dir, "click CollectBtn\nclick DebugMoneyBtn\ndump\n");
    Launch again = Play(dir, "step 1\ndump\n");
    ASSERT_EQ(again.dumps.size(), 1u) << again.errors;
    EXPECT_EQ(Money(again.dumps[0]), Money(after.dumps.back()));
    EXPECT_GT(Money(again.dumps[0]), afterSecond);
    EXPECT_EQ(again.errors.find("damaged"), std::string::npos) << again.errors;
}

}  // namespace
