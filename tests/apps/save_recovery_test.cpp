/*
 * Launches the real game repeatedly on a temporary folder and checks what it does with a save that
 * is damaged, emptied, unwritable or unreadable in one value. PlayLaunch runs one script to its
 * end and returns the exit status, the error text and the parsed dumps; the files left in the
 * folder carry the state to the next launch, so the order of launches matters. Between launches
 * the tests alter the save directly, as raw bytes, through SqliteSaveStore or with SQL. Money and
 * Widget then read from the dumps what the player would see. The full-disk test runs the game from
 * a shell script on its own small mount instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/dump_fields.h"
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
    // Its `out` holds standard output alone, since the command sends standard error to a file.
    CommandResult run;
    std::string errors;
    std::vector<nlohmann::json> dumps;
};

Launch PlayLaunch(const TempDir& dir, const std::string& script) {
    dir.Write("script.txt", script);
    Launch launch;
    launch.run = testing_support::RunCommand(
        testing_support::GameCommand() +
        " --headless --debug --epoch 2026-03-01T08:00:00 --data-dir '" + dir.path() +
        "' --script '" + dir.File("script.txt") + "' 2>'" + dir.File("errors.txt") + "'");
    launch.errors = ReadBytes(dir.File("errors.txt"));
    std::string line;
    // A last line without a newline is still read: `end` becomes the size of the output, and the
    // next `start`, one past it, ends the loop.
    for (size_t start = 0, end; start < launch.run.out.size(); start = end + 1) {
        end = launch.run.out.find('\n', start);
        if (end == std::string::npos) end = launch.run.out.size();
        line = launch.run.out.substr(start, end - start);
        // A dump cut short makes parse throw, which fails the test.
        if (!line.empty() && line[0] == '{') launch.dumps.push_back(nlohmann::json::parse(line));
    }
    return launch;
}

using testing_support::Money;

// A widget of the screen the dump shows: the location's HUD, or the world map.
const nlohmann::json& Widget(const nlohmann::json& dump, const char* key) {
    // A const json cannot add a missing key on access, so the scene, the controller and the widget
    // must all be in the dump. The result refers into `dump`, which has to outlive it.
    return dump[dump["scene"] == "World" ? "worldController" : "gameGUI"]["widgets"][key];
}

TEST(SaveRecoveryTest, ADamagedSaveComesBackFromTheLastStartAndThePlayerIsTold) {
    TempDir dir;
    const std::string save = dir.File("SaveData.db");
    // Three launches, each adding money: the third start keeps a copy of what the second left.
    Launch first = PlayLaunch(dir, "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\ndump\n");
    Launch second = PlayLaunch(dir, "click CollectBtn\nclick DebugMoneyBtn\ndump\n");
    Launch third = PlayLaunch(dir, "click CollectBtn\nclick DebugMoneyBtn\ndump\n");
    ASSERT_EQ(third.dumps.size(), 1u) << third.run.out << third.errors;
    const double afterSecond = Money(second.dumps.back());
    // Three strictly rising amounts let the check after the damage tell which launch's state came
    // back.
    ASSERT_LT(Money(first.dumps.back()), afterSecond);
    ASSERT_LT(afterSecond, Money(third.dumps.back()));

    std::string bytes = ReadBytes(save);
    // The overwriting below starts at byte 4196, so a shorter file could pass through it unharmed.
    ASSERT_GE(bytes.size(), 8192u);
    std::mt19937 rng(11);
    // The first 4196 bytes stay, SQLite's 100-byte file header among them, so the file still
    // starts like a database and the damage lies further in. The fixed seed gives the same garbage
    // on every run.
    for (size_t i = 4096 + 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
    WriteBytes(save, bytes);

    // The first dump catches the notice while it is up, the second comes after the wait, when it
    // must be gone.
    Launch damaged = PlayLaunch(dir, "step 1\ndump\nwait 10\ndump\n");
    EXPECT_EQ(damaged.run.status, 0);
    ASSERT_EQ(damaged.dumps.size(), 2u) << damaged.run.out << damaged.errors;
    EXPECT_NE(damaged.errors.find("is damaged"), std::string::npos) << damaged.errors;
    EXPECT_NE(damaged.errors.find("SaveData.db.1"), std::string::npos) << damaged.errors;
    // The money added by the third launch is lost: the copy dates from that launch's start, before
    // its click.
    EXPECT_EQ(Money(damaged.dumps[0]), afterSecond);
    EXPECT_TRUE(Widget(damaged.dumps[0], "notice")["shown"].get<bool>());
    EXPECT_EQ(Widget(damaged.dumps[0], "noticeText")["text"],
              "Save damaged: restored an earlier copy");
    // The notice goes after a few seconds; the damaged file stays beside the save as it was.
    EXPECT_FALSE(Widget(damaged.dumps[1], "notice")["shown"].get<bool>());
    int kept = 0;
    for (auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // SQLite's side files may have been set aside under the same prefix; only the database
        // itself is compared with the damaged bytes.
        if (name.starts_with("SaveData.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            ++kept;
            EXPECT_EQ(ReadBytes(entry.path().string()), bytes);
        }
    }
    EXPECT_EQ(kept, 1);

    // The restored save plays on and saves as usual across the next relaunch.
    Launch after = PlayLaunch(dir, "click CollectBtn\nclick DebugMoneyBtn\ndump\n");
    Launch again = PlayLaunch(dir, "step 1\ndump\n");
    ASSERT_EQ(again.dumps.size(), 1u) << again.errors;
    EXPECT_EQ(Money(again.dumps[0]), Money(after.dumps.back()));
    EXPECT_GT(Money(again.dumps[0]), afterSecond);
    // The repair has to last: a later start must not report damage again.
    EXPECT_EQ(again.errors.find("damaged"), std::string::npos) << again.errors;
}

// A disk already full when the game starts: the file reads but cannot be written. The player
// sees his progress, read-only, and is told on the first screen, the world map.
TEST(SaveRecoveryTest, AFullDiskAtStartShowsTheProgressReadOnlyWithTheNoticeOnTheMap) {
    TempDir dir;
    fs::create_directories(dir.File("seed"));
    fs::create_directories(dir.File("disk"));
    {
        // The store lives only in this block, so it is gone before the shell script copies the
        // file.
        auto seed = platform::SqliteSaveStore::Open(dir.File("seed/SaveData.db"));
        ASSERT_NE(seed.store, nullptr) << seed.error;
        seed.store->Save("currentLevel", int32_t{2});
        seed.store->Save("moneyAmount", 123456.0);
        seed.store->Save("isActiveFactory", false);
        seed.store->Save("tutorialLevel", int32_t{6});
    }
    // A small file system of its own, filled up; a mount namespace needs no root.
    dir.Write("script.txt", "step 2\ndump\n");
    // The save is copied in before dd fills the rest. dd is expected to fail when space runs out,
    // and without `|| true` set -e would stop the script there. out.txt lies outside the mount, so
    // the game's output can still be written. cmp comes last: if the game changed the save,
    // "unchanged" is not printed and the script's exit status is nonzero too.
    dir.Write("full.sh", "set -e\ncd '" + dir.path() +
                             "'\nmount -t tmpfs -o size=256k none disk\ncp seed/SaveData.db disk/\n"
                             "dd if=/dev/zero of=disk/fill bs=4k 2>/dev/null || true\n" +
                             testing_support::GameCommand() +
                             " --headless --data-dir disk --script script.txt > out.txt 2>&1\n"
                             "cmp -s seed/SaveData.db disk/SaveData.db && echo unchanged\n");
    auto run = testing_support::RunCommand("unshare --user --map-root-user --mount sh '" +
                                           dir.File("full.sh") + "' 2>&1");
    // Skips only when the output names unshare itself. A failure inside the script, such as the
    // game exiting with an error, goes on to the assertion below.
    if (run.status != 0 && run.out.find("unshare") != std::string::npos)
        GTEST_SKIP() << "no mount namespace here: " << run.out;
    ASSERT_EQ(run.status, 0) << run.out << ReadBytes(dir.File("out.txt"));
    EXPECT_NE(run.out.find("unchanged"), std::string::npos) << run.out;
    std::string out = ReadBytes(dir.File("out.txt"));
    size_t line = out.find('{');
    ASSERT_NE(line, std::string::npos) << out;
    auto dump = nlohmann::json::parse(out.substr(line, out.find('\n', line) - line));
    EXPECT_EQ(dump["scene"], "World");
    EXPECT_EQ(dump["worldController"]["currentLevel"], 2) << out;
    EXPECT_NE(dump["playerData"]["saveProblem"].get<std::string>().find("cannot be written"),
              std::string::npos)
        << out;
    EXPECT_TRUE(Widget(dump, "notice")["shown"].get<bool>());
    EXPECT_EQ(Widget(dump, "noticeText")["text"], "Progress can't be saved right now");
}

// The save loses its bytes (a zero-length file) or its rows: that is damage, not a new game,
// while the copy of the last start holds the progress.
TEST(SaveRecoveryTest, AnEmptySaveBesideACopyIsDamagedAndTheCopyRestored) {
    // Both kinds of loss start from a fresh folder and must end the same way.
    for (bool truncated : {true, false}) {
        TempDir dir;
        const std::string save = dir.File("SaveData.db");
        Launch first = PlayLaunch(dir, "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\ndump\n");
        Launch second = PlayLaunch(dir, "click CollectBtn\nclick DebugMoneyBtn\ndump\n");
        ASSERT_EQ(second.dumps.size(), 1u) << second.run.out << second.errors;
        if (truncated) {
            fs::resize_file(save, 0);
        } else {
            // Deletes the rows but leaves a valid database, unlike the zero-length file. The store
            // is released at the end of the branch, before the next launch.
            auto store = platform::SqliteSaveStore::Open(save);
            ASSERT_NE(store.store, nullptr) << store.error;
            std::string error;
            ASSERT_TRUE(store.store->ReplaceAll({}, error)) << error;
        }

        Launch emptied = PlayLaunch(dir, "step 1\ndump\n");
        ASSERT_EQ(emptied.dumps.size(), 1u) << emptied.run.out << emptied.errors;
        // The copy was made when the second launch started, so it holds the first launch's money,
        // not the second's.
        EXPECT_EQ(Money(emptied.dumps[0]), Money(first.dumps.back())) << truncated;
        EXPECT_EQ(Widget(emptied.dumps[0], "noticeText")["text"],
                  "Save damaged: restored an earlier copy");
        bool kept = false;
        for (auto& entry : fs::directory_iterator(dir.path()))
            kept = kept || entry.path().filename().string().starts_with("SaveData.db.damaged-");
        EXPECT_TRUE(kept) << emptied.errors;
    }
}

// Puts `sqlValue` into the statement as an SQL expression, so the caller picks the stored type by
// quoting: "'lots'" stores text, "14.5" a real number. A failed ASSERT here returns from this
// function only; the calling test carries on.
void SetRow(const std::string& file, const std::string& key, const std::string& sqlValue) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "UPDATE save SET value = " + sqlValue + " WHERE key = '" + key + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // An UPDATE that matches no row still returns SQLITE_OK, so only the change count shows that
    // the key was there.
    EXPECT_EQ(sqlite3_changes(db), 1) << key;
    sqlite3_close(db);
}

TEST(SaveRecoveryTest, AValueUnreadableAsItsTypeResetsOnlyItsKey) {
    // One row of each kind the first minutes of play write, each given bytes its type cannot
    // hold.
    const std::pair<const char*, const char*> cases[] = {
        {"moneyAmount", "'lots'"},
        {"timesLaunched", "14.5"},
        {"isActiveFactory", "2"},
        {"exitTime", "'yesterday'"},
    };
    for (const auto& [key, sql] : cases) {
        SCOPED_TRACE(key);
        TempDir dir;
        Launch before = PlayLaunch(dir, "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\ndump\n");
        ASSERT_EQ(before.dumps.size(), 1u) << before.errors;
        SetRow(dir.File("SaveData.db"), key, sql);

        Launch after = PlayLaunch(dir, "step 1\ndump\n");
        ASSERT_EQ(after.dumps.size(), 1u) << after.errors;
        const nlohmann::json& now = after.dumps[0];
        const bool money = std::string(key) == "moneyAmount";
        const bool active = std::string(key) == "isActiveFactory";
        // With isActiveFactory unreadable the game opens on the world map instead of the location,
        // so the checks of the money and the notice text below are left out for that key.
        EXPECT_EQ(now["scene"], active ? "World" : "FactoryScene");
        EXPECT_NE(after.errors.find("'" + std::string(key) + "'"), std::string::npos)
            << after.errors;
        if (!active) {
            // Unreadable money goes back to 100; damage to another key must leave the amount as it
            // was.
            EXPECT_EQ(Money(now), money ? 100.0 : Money(before.dumps[0]));
            EXPECT_EQ(Widget(now, "noticeText")["text"],
                      "Save: " + std::string(key) + " could not be read and starts over");
        }
        // One bad row must not count as damage to the whole file, so nothing is set aside.
        for (auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with("SaveData.db.damaged-"));
    }
}

}  // namespace
