// Whole games for the benchmarks: each from its first Space to its crash,
// flown by the autopilot with random extra presses, which end it after some
// columns. The same seeds give the same games in every benchmark.
#pragma once

#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace skimwing {

// Plays one game per iteration: the Space that starts it, then frames as
// the main loop runs them (step_frame); `after_update(state)` runs in every
// frame after the rules. Reports the frames per game and the time per frame.
template <typename AfterUpdate>
void play_whole_games(benchmark::State& bench, AfterUpdate after_update)
{
    std::uint64_t seed = 0;
    std::int64_t frames = 0;
    Random presses{7};
    std::bernoulli_distribution stray_press{0.02};
    for (auto _ : bench) {
        GameState state = make_start_state(++seed);
        handle_event(state, SPACE_PRESS);
        while (state.game_active) {
            testing::space_frame(state,
                                 testing::autopilot_wants_flap(state) || stray_press(presses));
            after_update(state);
            ++frames;
        }
        benchmark::DoNotOptimize(state);
    }
    bench.counters["frames_per_game"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(bench.iterations()));
    bench.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace skimwing
