#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/local_analytics.h"

namespace {

namespace fs = std::filesystem;

// One send as the game makes it: an event with its own five parameters and the shared
// eleven, reported and flushed. The disk work happens on the writer thread, so this is
// what a step pays.
void BM_AnalyticsSend(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "cargotown-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    {
        platform::LocalAnalytics analytics(pattern + "/analytics.jsonl");
        platform::EventParams params;
        params.Set("structure_name", std::string("01_Grain Farm"));
        params.Set("structure_number", std::string("1"));
        params.Set("structure_count", int32_t{1});
        params.Set("structure_count_global", int32_t{1});
        params.Set("create_type", std::string("buy"));
        params.Set("connection", std::string("true"));
        params.Set("location_name", std::string("01_Farmland"));
        params.Set("location_level", int32_t{1});
        params.Set("client_time", std::string("2026-06-01 12:00:00"));
        params.Set("client_uxtimestamp", int64_t{1780315200});
        for (const char* name : {"payer", "hard_balance", "factory"}) params.Set(name, int32_t{0});
        for (const char* name : {"soft_balance", "earnings", "progress"})
            params.Set(name, std::string("12345"));
        for (auto _ : state) {
            analytics.Report("structure_create", params);
            analytics.Flush();
            if (state.iterations() % 1000 == 0) analytics.TakeReported();
        }
        analytics.WaitWritten();
        state.counters["dropped"] = static_cast<double>(analytics.DroppedLines());
    }
    fs::remove_all(pattern);
}
BENCHMARK(BM_AnalyticsSend);

}  // namespace
