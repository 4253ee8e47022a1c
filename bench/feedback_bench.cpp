#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "render/feedback.h"
#include "render/node_motion.h"

namespace {

// The renderer's feedback and motion state of one frame of the heavy scene (every factory
// owned, 52 office trucks on the road): the part of a frame's work that watches the game.
// The argument picks what runs: 1 the feedback, 2 the nodes' motion, 3 both.
void BM_FeedbackAndMotionOfAHeavyFrame(benchmark::State& state) {
    auto game = bench::StartGame(":memory:", bench::SaveHeavyTown);
    game->session().Steps(50 * 60);  // fill the roads first
    render::Feedback feedback;
    render::NodeMotion motion;
    engine::Engine& e = game->session().engine();
    for (auto _ : state) {
        if (state.range(0) & 1) feedback.Update(e);
        if (state.range(0) & 2) motion.Update(e);
    }
}
BENCHMARK(BM_FeedbackAndMotionOfAHeavyFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
