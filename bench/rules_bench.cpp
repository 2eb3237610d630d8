// Cost of the rules alone: one playing frame, and whole games.
#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"
#include "whole_games.hpp"

#include <benchmark/benchmark.h>

namespace skimwing {
namespace {

// A frame of a game in full flow (several columns alive), flown by the
// autopilot; a crash starts the next game outside the timed part.
void update_frame_playing(benchmark::State& bench)
{
    GameState state = make_start_state(1);
    for (auto _ : bench) {
        testing::autopilot_frame(state, !state.game_active);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(update_frame_playing);

// The rules alone through whole games (whole_games.hpp).
void whole_game_until_crash(benchmark::State& bench)
{
    play_whole_games(bench, [](const GameState&) {});
}
BENCHMARK(whole_game_until_crash);

}  // namespace
}  // namespace skimwing
