#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/integrity_check.h"
#include "tests/support/power_cut_vfs.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// What a power cut may take: the README's promise. The store syncs its log every second.
constexpr double kPowerCutSeconds = 2;
// Runs of the test, each a child process cut at a random moment; CARGOTOWN_POWER_CUTS sets it.
int RunCount() {
    const char* text = std::getenv("CARGOTOWN_POWER_CUTS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 24;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The child: saves as the game does at 50 a second, the money counting up, and tells the
// parent each amount whose save returned, with the moment; then the power goes at `cutAt`.
[[noreturn]] void SaveUntilTheCut(const std::string& path, double cutAt, int out) {
    testing_support::PowerCutVfs vfs;
    auto opened = SqliteSaveStore::Open(path);
    if (!opened.store) _exit(3);
    auto start = std::chrono::steady_clock::now();
    std::mt19937 rng(static_cast<unsigned>(cutAt * 1e6));
    for (int32_t money = 1; Since(start) < cutAt; ++money) {
        {
            SaveBatch batch(*opened.store);
            opened.store->Save("moneyAmount", static_cast<double>(money));
            opened.store->Save("exitTime", DateTime{1700000000000000 + money});
            if (money % 7 == 0)
                opened.store->Save("factoriesLevels", std::vector<int32_t>(5, money));
        }
        dprintf(out, "%d %.6f\n", money, Since(start));
        std::this_thread::sleep_for(std::chrono::microseconds(15000 + rng() % 10000));
    }
    dprintf(out, "cut %.6f\n", Since(start));
    vfs.Cut();
    _exit(vfs.Failed() ? 4 : 0);
}

struct CutRun {
    testing_support::TempDir dir;
    pid_t pid = -1;
    FILE* acknowledged = nullptr;
};

// A new save's log can be synced many times before a checkpoint gets through it whole, for
// instance while a reader holds it back; a power cut then must not take what the log holds.
TEST(PowerLossTest, WhatANewSavesLogSyncedSurvivesACutBeforeItsFirstWholeCheckpoint) {
    testing_support::TempDir dir;
    const std::string path = dir.File(kSaveFileName);
    {
        testing_support::PowerCutVfs vfs;
        auto opened = SqliteSaveStore::Open(path);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        opened.store->Save("moneyAmount", 1.0);
        sqlite3* reader = nullptr;
        sqlite3* checkpointer = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_open(path.c_str(), &checkpointer), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM save", nullptr, nullptr, nullptr),
            SQLITE_OK);
        opened.store->Save("moneyAmount", 2.0);
        ASSERT_EQ(
            sqlite3_exec(checkpointer, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        vfs.Cut();
        ASSERT_FALSE(vfs.Failed());
        sqlite3_close(reader);
        sqlite3_close(checkpointer);
    }
    auto reopened = SqliteSaveStore::Open(path);
    ASSERT_NE(reopened.store, nullptr) << reopened.error;
    EXPECT_EQ(reopened.store->Get<double>("moneyAmount", 0), 2.0);
}

TEST(PowerLossTest, ASaveCutOffAtAnyMomentOpensIntactAndLosesAtMostTwoSeconds) {
    const int runs = RunCount();
    constexpr int kParallel = 4;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> cutAt(0.5, 3.0);
    for (int first = 0; first < runs; first += kParallel) {
        std::vector<CutRun> batch(std::min(kParallel, runs - first));
        for (CutRun& run : batch) {
            int pipeEnds[2];
            ASSERT_EQ(pipe(pipeEnds), 0);
            double when = cutAt(rng);
            run.pid = fork();
            ASSERT_GE(run.pid, 0);
            if (run.pid == 0) {
                close(pipeEnds[0]);
                SaveUntilTheCut(run.dir.File(kSaveFileName), when, pipeEnds[1]);
            }
            close(pipeEnds[1]);
            run.acknowledged = fdopen(pipeEnds[0], "r");
        }
        for (CutRun& run : batch) {
            // Amounts by the moment their save returned, then the moment of the cut.
            std::vector<std::pair<int, double>> saved;
            double cut = -1;
            char word[16];
            double when = 0;
            while (std::fscanf(run.acknowledged, "%15s %lf", word, &when) == 2) {
                if (std::string(word) == "cut")
                    cut = when;
                else
                    saved.emplace_back(std::atoi(word), when);
            }
            std::fclose(run.acknowledged);
            int status = 0;
            waitpid(run.pid, &status, 0);
            SCOPED_TRACE("run in " + run.dir.path() + ", cut at " + std::to_string(cut) + " s");
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            ASSERT_GE(cut, 0);

            const std::string path = run.dir.File(kSaveFileName);
            EXPECT_EQ(testing_support::IntegrityCheck(path), "ok");

            auto opened = SqliteSaveStore::Open(path);
            ASSERT_NE(opened.store, nullptr) << opened.error;
            double money = opened.store->Get<double>("moneyAmount", 0);
            int mustHave = 0;
            for (auto& [amount, at] : saved)
                if (at <= cut - kPowerCutSeconds) mustHave = amount;
            EXPECT_GE(money, mustHave);
            EXPECT_LE(money, saved.empty() ? 0 : saved.back().first);
            // One commit: the exit time belongs to the same save as the money.
            if (money > 0) {
                EXPECT_EQ(opened.store->Get<DateTime>("exitTime", {}),
                          DateTime{1700000000000000 + static_cast<int64_t>(money)});
            }
        }
    }
}

}  // namespace
}  // namespace platform
