#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"

namespace {

namespace fs = std::filesystem;

// A directory on the real temp file system, removed when the benchmark ends.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "cargotown-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        if (!path_.empty()) fs::remove_all(path_);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void BM_SaveCall(benchmark::State& state) {
    ScratchDir dir;
    auto opened = platform::SqliteSaveStore::Open((dir.path() / platform::kSaveFileName).string());
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    double cash = 0;
    for (auto _ : state) opened.store->Save("cash", cash += 1.25);
}
BENCHMARK(BM_SaveCall);

// One save call's stall as the game makes them: 50 a second, the money and its exit time in one
// commit, for two minutes so that about a hundred checkpoints fall among the calls. The
// counters are the stall's percentiles in milliseconds.
void BM_SaveStallAt50PerSecond(benchmark::State& state) {
    ScratchDir dir;
    auto opened = platform::SqliteSaveStore::Open((dir.path() / platform::kSaveFileName).string());
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    platform::SqliteSaveStore& store = *opened.store;
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(20);
    std::vector<double> stalls;
    double cash = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += period;
        auto start = Clock::now();
        {
            platform::SaveBatch batch(store);
            store.Save("moneyAmount", cash += 1.25);
            store.Save("exitTime", platform::DateTime{1700000000000000}.PlusSeconds(cash));
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        stalls.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    std::sort(stalls.begin(), stalls.end());
    auto at = [&](double q) { return stalls[static_cast<size_t>(q * (stalls.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["p999_ms"] = at(0.999);
    state.counters["max_ms"] = stalls.back();
}
BENCHMARK(BM_SaveStallAt50PerSecond)
    ->Iterations(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// What one synchronous disk write costs: the price a Save would pay if it waited for the disk.
void BM_FsyncAppend4K(benchmark::State& state) {
    ScratchDir dir;
    int fd = open((dir.path() / "append").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot create the append file");
        return;
    }
    char block[4096] = {};
    for (auto _ : state) {
        if (write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block) ||
            fsync(fd) != 0) {
            state.SkipWithError("append failed");
            break;
        }
    }
    close(fd);
}
BENCHMARK(BM_FsyncAppend4K);

// What keeping the value only in memory costs.
void BM_MapWrite(benchmark::State& state) {
    std::unordered_map<std::string, double> values;
    const std::string key = "cash";
    double cash = 0;
    for (auto _ : state) {
        values[key] = cash += 1.25;
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_MapWrite);

}  // namespace
