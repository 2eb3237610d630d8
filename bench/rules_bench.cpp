// Cost of the rules alone: one playing frame, and whole games.
#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"

#include <benchmark/benchmark.h>

namespace skimwing {
namespace {

using testing::autopilot_wants_flap;

// A frame of a game in full flow (several columns alive), flown by the
// autopilot; a crash starts the next game outside the timed part.
void update_frame_playing(benchmark::State& bench)
{
    GameState state = make_start_state(1);
    for (auto _ : bench) {
        if (autopilot_wants_flap(state) || !state.game_active) {
            handle_event(state, SPACE_PRESS);
        }
        update_frame(state);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(update_frame_playing);

// A whole game from its first Space to its crash, flown by the autopilot
// with random extra presses, which end it after some columns.
void whole_game_until_crash(benchmark::State& bench)
{
    std::uint64_t seed = 0;
    std::int64_t frames = 0;
    Random presses{7};
    std::bernoulli_distribution stray_press{0.02};
    for (auto _ : bench) {
        GameState state = make_start_state(++seed);
        handle_event(state, SPACE_PRESS);
        while (state.game_active) {
            if (autopilot_wants_flap(state) || stray_press(presses)) {
                handle_event(state, SPACE_PRESS);
            }
            update_frame(state);
            ++frames;
        }
        benchmark::DoNotOptimize(state);
    }
    bench.counters["frames_per_game"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(bench.iterations()));
    bench.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(whole_game_until_crash);

}  // namespace
}  // namespace skimwing
