#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>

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
