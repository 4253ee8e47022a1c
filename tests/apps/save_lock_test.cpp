#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "tests/support/dump_fields.h"
#include "tests/support/file_bytes.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;

std::string Game(const TempDir& dir) {
    return testing_support::GameCommand() +
           " --headless --debug --epoch 2026-03-01T08:00:00 --data-dir '" + dir.path() + "'";
}

// The complete lines of `out` that hold a dump.
std::vector<std::string> DumpLines(const std::string& out) {
    std::vector<std::string> dumps;
    for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        if (out[start] == '{') dumps.push_back(out.substr(start, end - start));
    return dumps;
}

// A copy of the game left running on the folder, fed commands one batch at a time.
class RunningCopy {
  public:
    explicit RunningCopy(const TempDir& dir) : out_(dir.File("first.out")) {
        input_ = popen((Game(dir) + " > '" + out_ + "' 2>&1").c_str(), "w");
    }
    ~RunningCopy() { Quit(); }

    // Sends `commands` and waits until their closing dump is out; that dump.
    nlohmann::json Play(const std::string& commands) {
        std::fputs((commands + "dump\n").c_str(), input_);
        std::fflush(input_);
        ++dumps_;
        // Only a game that never answers runs into this.
        auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < limit) {
            std::vector<std::string> dumps = DumpLines(ReadBytes(out_));
            if (dumps.size() >= dumps_) return nlohmann::json::parse(dumps.back());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no answer: " << ReadBytes(out_);
        return nullptr;
    }
    // Ends the input, so the game quits, and returns its exit status.
    int Quit() {
        if (!input_) return -1;
        int status = pclose(input_);
        input_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    std::string out_;
    FILE* input_ = nullptr;
    size_t dumps_ = 0;
};

using testing_support::Money;

TEST(SaveLockTest, ASecondCopyOnTheSameSaveRefusesAndTheFirstLosesNothing) {
    TempDir dir;
    RunningCopy first(dir);
    nlohmann::json before = first.Play("step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\n");
    ASSERT_FALSE(before.is_null());
    const std::string save = dir.File("SaveData.db");
    const std::string bytes = ReadBytes(save), log = ReadBytes(save + "-wal");

    // The second copy would spend; it stops before reading or writing anything.
    dir.Write("second.txt", "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\nwait 5\ndump\n");
    auto second =
        testing_support::RunCommand(Game(dir) + " --script '" + dir.File("second.txt") + "' 2>&1");
    EXPECT_NE(second.status, 0);
    EXPECT_NE(second.out.find("is in use by another running copy"), std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find('{'), std::string::npos) << second.out;
    EXPECT_TRUE(ReadBytes(save) == bytes && ReadBytes(save + "-wal") == log) << "written";
    // Nor can a save be imported under the running game; it can be exported.
    auto exported = testing_support::RunCommand(Game(dir) + " --export-save '" +
                                                dir.File("other.json") + "' 2>&1");
    ASSERT_EQ(exported.status, 0) << exported.out;
    auto imported = testing_support::RunCommand(Game(dir) + " --import-save '" +
                                                dir.File("other.json") + "' 2>&1");
    EXPECT_NE(imported.status, 0);
    EXPECT_NE(imported.out.find("in use"), std::string::npos) << imported.out;

    // The first plays on; every purchase it made is in the save, and the folder is free again.
    nlohmann::json after =
        first.Play("click DebugMoneyBtn\nclick factory:0/BuyBtn\nwait 3\nclick DebugMoneyBtn\n");
    ASSERT_FALSE(after.is_null());
    EXPECT_GT(Money(after), Money(before));
    EXPECT_EQ(after["playerData"]["ownFactories"], std::vector<int>{0});
    EXPECT_EQ(first.Quit(), 0);
    dir.Write("check.txt", "step 1\ndump\n");
    auto relaunch =
        testing_support::RunCommand(Game(dir) + " --script '" + dir.File("check.txt") + "'");
    ASSERT_EQ(relaunch.status, 0) << relaunch.out;
    auto reread = nlohmann::json::parse(relaunch.out.substr(relaunch.out.find('{')));
    EXPECT_EQ(Money(reread), Money(after));
    EXPECT_EQ(reread["playerData"]["ownFactories"], after["playerData"]["ownFactories"]);
}

}  // namespace
