// Whole games for the benchmarks: each from its first Space to its crash,
// flown by the autopilot with random extra presses, which end it after some
// columns.
#pragma once

#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace skimwing {

// The games each iteration plays, the same seeds and presses every time, so
// that every benchmark that plays them plays the very same frames.
inline constexpr int WHOLE_GAMES = 16;

// Plays the WHOLE_GAMES games per iteration: each the Space that starts it,
// then frames as the main loop runs them (step_frame); `after_update(state)`
// runs in every frame after the rules. Reports the frames per game and the
// time per game and per frame.
template <typename AfterUpdate>
void play_whole_games(benchmark::State& bench, AfterUpdate after_update)
{
    std::int64_t frames = 0;
    for (auto _ : bench) {
        Random presses{7};
        std::bernoulli_distribution stray_press{0.02};
        for (std::uint64_t seed = 1; seed <= WHOLE_GAMES; ++seed) {
            GameState state = make_start_state(seed);
            handle_event(state, SPACE_PRESS);
            while (state.game_active) {
                testing::space_frame(state,
                                     testing::autopilot_wants_flap(state) || stray_press(presses));
                after_update(state);
                ++frames;
            }
            benchmark::DoNotOptimize(state);
        }
    }
    const auto games = static_cast<double>(bench.iterations()) * WHOLE_GAMES;
    bench.counters["frames_per_game"] = benchmark::Counter(static_cast<double>(frames) / games);
    bench.counters["time_per_game"] =
        benchmark::Counter(games, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace skimwing
