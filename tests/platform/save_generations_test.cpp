#include "platform/save_generations.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "platform/data_dir.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace fs = std::filesystem;

// The money a save holds, or -1 when it cannot be opened.
double MoneyIn(const std::string& path) {
    auto opened = SqliteSaveStore::Open(path);
    return opened.store ? opened.store->Get<double>("moneyAmount", -2) : -1;
}

// A save with `money` and enough other keys to fill several pages; closed, so the file holds
// everything.
void WriteSave(const std::string& path, double money) {
    auto opened = SqliteSaveStore::Open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    SaveBatch batch(*opened.store);
    for (int i = 0; i < 200; ++i)
        opened.store->Save("key" + std::to_string(i), std::vector<int32_t>(20, i));
    opened.store->Save("moneyAmount", money);
}

// Every database in the folder whose name starts with `prefix`, without their journals.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        bool journal = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.rfind(prefix, 0) == 0 && !journal) names.push_back(entry.path().string());
    }
    return names;
}

class SaveGenerationsTest : public ::testing::Test {
  protected:
    testing_support::TempDir dir_;
    std::string path_ = dir_.File(kSaveFileName);
    SaveGenerations generations_{path_};

    // Starts as the game does: opens, then keeps a generation of what it opened.
    RecoveredSave Start() {
        RecoveredSave opened = OpenSaveRecovering(path_);
        EXPECT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(generations_.Keep(), "");
        return opened;
    }
};

TEST_F(SaveGenerationsTest, EachStartKeepsTheSaveAsTheNewestOfThreeGenerations) {
    // A first start with nothing saved keeps no copy of nothing.
    Start();
    EXPECT_FALSE(fs::exists(generations_.Path(1)));
    for (double money : {10.0, 20.0, 30.0, 40.0}) {
        auto opened = Start();
        opened.store->Save("moneyAmount", money);
    }
    // Each start copied what the start before it left: 30, 20, 10; the one with nothing
    // saved is gone.
    EXPECT_EQ(MoneyIn(generations_.Path(1)), 30);
    EXPECT_EQ(MoneyIn(generations_.Path(2)), 20);
    EXPECT_EQ(MoneyIn(generations_.Path(3)), 10);
    EXPECT_FALSE(fs::exists(generations_.Path(4)));
    EXPECT_EQ(MoneyIn(path_), 40);
}

TEST_F(SaveGenerationsTest, AGenerationIsOneStateEvenWhileTheGameSaves) {
    auto opened = SqliteSaveStore::Open(path_);
    {
        SaveBatch first(*opened.store);
        opened.store->Save("a", -1);
        opened.store->Save("b", -1);
    }
    std::string error;
    std::thread copier([&] { error = generations_.Keep(); });
    for (int i = 0; i < 2000; ++i) {
        SaveBatch batch(*opened.store);
        opened.store->Save("a", i);
        opened.store->Save("b", i);
    }
    copier.join();
    ASSERT_EQ(error, "");
    auto copy = SqliteSaveStore::Open(generations_.Path(1));
    ASSERT_NE(copy.store, nullptr) << copy.error;
    // Keys absent from the copy would read as different defaults, so they fail too.
    EXPECT_EQ(copy.store->Get<int32_t>("a", -2), copy.store->Get<int32_t>("b", -3));
}

TEST_F(SaveGenerationsTest, ADamagedSaveIsKeptAsItWasAndTheNewestSoundCopyRestored) {
    std::mt19937 rng(7);
    auto noise = [&](size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        return bytes;
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"random bytes", [&](const std::string& p) { WriteBytes(p, noise(8192)); }},
        {"truncated header",
         [&](const std::string& p) { WriteBytes(p, ReadBytes(p).substr(0, 60)); }},
        {"truncated to two pages",
         [&](const std::string& p) { WriteBytes(p, ReadBytes(p).substr(0, 8192)); }},
        {"a page overwritten",
         [&](const std::string& p) {
             std::string bytes = ReadBytes(p);
             bytes.replace(4096 + 100, 3996, noise(3996));
             WriteBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
        WriteSave(path_, 5);
        Start().store->Save("moneyAmount", 6.0);
        Start().store->Save("moneyAmount", 7.0);
        // Generation 1 holds 6, generation 2 holds 5; the save 7, and now it breaks.
        c.damage(path_);
        const std::string damaged = ReadBytes(path_);

        RecoveredSave opened = OpenSaveRecovering(path_);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.store->Get<double>("moneyAmount", -1), 6);
        EXPECT_EQ(opened.notice, "Save damaged: restored an earlier copy");
        EXPECT_NE(opened.report.find(generations_.Path(1)), std::string::npos) << opened.report;
        auto aside = FilesStartingWith(dir_.path(), std::string(kSaveFileName) + ".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        EXPECT_NE(opened.report.find(aside[0]), std::string::npos) << opened.report;
        // The game saves into the restored file as usual.
        opened.store->Save("moneyAmount", 8.0);
        opened.store.reset();
        EXPECT_EQ(MoneyIn(path_), 8);
    }
}

TEST_F(SaveGenerationsTest, DamagedCopiesAreSkippedAndWithoutASoundOneANewGameStarts) {
    WriteSave(path_, 5);
    Start().store->Save("moneyAmount", 6.0);
    Start().store->Save("moneyAmount", 7.0);
    WriteBytes(generations_.Path(1), "not a save");
    WriteBytes(path_, "not a save either");

    RecoveredSave older = OpenSaveRecovering(path_);
    ASSERT_NE(older.store, nullptr) << older.error;
    EXPECT_EQ(older.store->Get<double>("moneyAmount", -1), 5);
    // A damaged copy is only a copy: it stays where it is, for the next time.
    EXPECT_EQ(ReadBytes(generations_.Path(1)), "not a save");
    older.store.reset();

    fs::remove(generations_.Path(2));
    WriteBytes(path_, "broken again");
    RecoveredSave fresh = OpenSaveRecovering(path_);
    ASSERT_NE(fresh.store, nullptr) << fresh.error;
    EXPECT_FALSE(fresh.store->HasKey("moneyAmount"));
    EXPECT_EQ(fresh.notice, "Save damaged: starting a new game");
    // Both damaged saves are still there, each under a name of its own.
    auto aside = FilesStartingWith(dir_.path(), std::string(kSaveFileName) + ".damaged-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

TEST_F(SaveGenerationsTest, AFileThatIsNotDamagedButNotOursIsRefusedInPlace) {
    WriteSave(path_, 5);
    Start();
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = ReadBytes(path_);

    RecoveredSave opened = OpenSaveRecovering(path_);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.error.find("newer version"), std::string::npos) << opened.error;
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_TRUE(FilesStartingWith(dir_.path(), std::string(kSaveFileName) + ".damaged-").empty());
}

// The progress is lost, and every start after keeps a copy of a new game: the copies of the
// new game take the newer places, never the last one of the progress.
TEST_F(SaveGenerationsTest, CopiesOfANewGameNeverPushOutTheLastCopyOfProgress) {
    auto progress = [](const std::vector<std::pair<std::string, SaveValue>>& values) {
        for (auto& [key, value] : values)
            if (key == "moneyAmount") return true;
        return false;
    };
    WriteSave(path_, 5000);
    ASSERT_EQ(generations_.Keep(progress), "");
    fs::remove(path_);
    for (int launch = 1; launch <= 4; ++launch) {
        {
            auto opened = OpenSaveRecovering(path_);
            ASSERT_NE(opened.store, nullptr) << opened.error;
            opened.store->Save("timesLaunched", launch);
        }
        ASSERT_EQ(generations_.Keep(progress), "");
    }
    EXPECT_EQ(MoneyIn(generations_.Path(3)), 5000);
    EXPECT_EQ(MoneyIn(generations_.Path(1)), -2);
    EXPECT_EQ(MoneyIn(generations_.Path(2)), -2);
    // Once the new game has progress of its own, the rotation is the usual one again.
    for (double money : {1.0, 2.0, 3.0}) {
        {
            auto opened = OpenSaveRecovering(path_);
            opened.store->Save("moneyAmount", money);
        }
        ASSERT_EQ(generations_.Keep(progress), "");
    }
    EXPECT_EQ(MoneyIn(generations_.Path(3)), 1);
}

}  // namespace
}  // namespace platform
