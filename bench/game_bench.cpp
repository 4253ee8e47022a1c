#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/cargotown/driver.h"
#include "bench/bench_game.h"
#include "game/ads/sdk_manager.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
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

// One timed step of active play, kept out of line so that callgrind can count it alone:
// --collect-atstart=no --toggle-collect='*ActivePlayStep*'.
[[gnu::noinline]] void ActivePlayStep(driver::Driver& game) {
    game.session().Steps(1);
}

// The heavy town completes its location after about 177 simulated seconds; from then on one
// truck drives and the complete panel stands open. The timed steps are active play only: from
// 60 s (the roads full) to 170 s, then a new game on a fresh save takes over, untimed. With
// `adDue` the interstitial is due from the first timed step and no ad is ever filled (the
// headless provider loads none), so the game tries one on every step.
void HeavySceneSteps(benchmark::State& state, const std::function<std::string()>& newDataDir) {
    const bool adDue = state.range(0) != 0;
    constexpr int64_t kFillSteps = 50 * 60;
    constexpr int64_t kActiveSteps = 50 * 110;
    std::unique_ptr<driver::Driver> game;
    int64_t left = 0, saves = 0;
    double stepLength = 0;
    auto finish = [&] {
        if (!game) return true;
        saves += game->session().save().SaveCalls();
        bool finished = game::SDKManager::sdkManager->mainController->isFinsihed;
        game.reset();
        return !finished;
    };
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            if (!finish()) {
                state.SkipWithError("the location completed within the timed steps");
                break;
            }
            game = StartGame(newDataDir(), true);
            game->session().Steps(kFillSteps);
            saves -= game->session().save().SaveCalls();
            stepLength = game->session().engine().stepLength;
            if (adDue)
                game::SDKManager::sdkManager->adsTimer = game::SDKManager::kInterstitialPeriod;
            left = kActiveSteps;
            state.ResumeTiming();
        }
        ActivePlayStep(*game);
        --left;
    }
    finish();
    double simulated = static_cast<double>(state.iterations()) * stepLength;
    state.counters["saves_per_sim_second"] = static_cast<double>(saves) / simulated;
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_HeavySceneStepsInMemory(benchmark::State& state) {
    HeavySceneSteps(state, [] { return std::string(":memory:"); });
}
BENCHMARK(BM_HeavySceneStepsInMemory)->ArgName("adDue")->Arg(0)->Arg(1);

void BM_HeavySceneStepsOnDisk(benchmark::State& state) {
    std::vector<std::string> dirs;
    HeavySceneSteps(state, [&dirs] {
        char pattern[] = "/tmp/cargotown-bench-XXXXXX";
        dirs.push_back(mkdtemp(pattern));
        return dirs.back();
    });
    for (const auto& dir : dirs) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeavySceneStepsOnDisk)->ArgName("adDue")->Arg(0)->Arg(1);

}  // namespace
