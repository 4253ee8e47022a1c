/*
 * Times single game steps in a light and a heavy town, the heavy one with its save in memory or on
 * disk. Setup and warm-up run before the timed loop, so they stay out of the figures. Comparing
 * the two heavy runs shows what saving to disk adds to a step.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "apps/cargotown/driver.h"
#include "bench/bench_game.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "platform/sqlite_save_store.h"

namespace {

// Location 0; heavy: every factory owned at level 50, 52 office trucks and both boosts on.
std::unique_ptr<driver::Driver> StartGame(const std::string& dataDir, bool heavy) {
    auto game = bench::StartGame(dataDir, [heavy](platform::SaveStore& save) {
        if (heavy) bench::SaveHeavyTown(save);
    });
    // The boosts are switched on in the running game after its relaunch, while the rest of the
    // heavy town comes from the save.
    if (heavy) {
        game::GameData::gameData->SpeedUp();
        game::GameData::gameData->MoneyUp();
    }
    return game;
}

void BM_IdleFactorySceneStep(benchmark::State& state) {
    auto game = StartGame(":memory:", false);
    for (auto _ : state) game->session().Steps(1);
}
BENCHMARK(BM_IdleFactorySceneStep);

void HeavySceneSteps(benchmark::State& state, const std::string& dataDir) {
    auto game = StartGame(dataDir, true);
    game->session().Steps(50 * 60);  // fill the roads first
    // Taken after the 3000 warm-up steps so that their saves are not counted.
    int64_t savesBefore = game->session().save().SaveCalls();
    for (auto _ : state) game->session().Steps(1);
    // Game time, not wall time: at a step of 0.02 s, 5000 iterations are 100 s, and 250 saves
    // would give 2.5 a second.
    double simulated =
        static_cast<double>(state.iterations()) * game->session().engine().stepLength;
    state.counters["saves_per_sim_second"] =
        static_cast<double>(game->session().save().SaveCalls() - savesBefore) / simulated;
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_HeavySceneStepsInMemory(benchmark::State& state) {
    HeavySceneSteps(state, ":memory:");
}
BENCHMARK(BM_HeavySceneStepsInMemory);

void BM_HeavySceneStepsOnDisk(benchmark::State& state) {
    char pattern[] = "/tmp/cargotown-bench-XXXXXX";
    std::string dir = mkdtemp(pattern);
    // The game is destroyed when this call returns, before its folder is removed.
    HeavySceneSteps(state, dir);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeavySceneStepsOnDisk);

}  // namespace
