// Cost of the drawing: draw_frame with the game's own assets, painted by
// SDL's software renderer into a surface in memory (no display), at the
// picture's own size and scaled to a 1920 x 1080 screen; and whole games
// run as the main loop runs them, drawing included.
#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"
#include "offscreen.hpp"
#include "whole_games.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace skimwing {
namespace {

// An offscreen screen of the given size with the game's own assets,
// showing the WIDTH x HEIGHT picture letterboxed as on a screen of that
// size: each image scaled as it is drawn, or the picture painted apart and
// scaled once, as the game does on a screen of another size.
struct Screen {
    testing::Offscreen offscreen;

    Screen(int w, int h, testing::Painting painting = testing::Painting::straight)
        : offscreen(w, h, SDL_PIXELFORMAT_RGB888, SKIMWING_SOURCE_DIR, painting)
    {
        if (!offscreen.ready()) {
            std::fprintf(stderr, "draw_bench: %s\n", offscreen.error.c_str());
            std::exit(1);
        }
    }
};

// A game in full flow: the autopilot has flown it until four columns are
// alive.
GameState game_in_flow()
{
    GameState state = make_start_state(3);
    handle_event(state, SPACE_PRESS);
    while (state.pipes.size() < 4 && state.game_active) {
        testing::autopilot_frame(state);
    }
    return state;
}

// One frame's drawing of that game, presented; args: the screen's size,
// and 1 to paint the picture apart.
void draw_frame_playing(benchmark::State& bench)
{
    Screen screen(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)),
                  bench.range(2) != 0 ? testing::Painting::apart : testing::Painting::straight);
    const GameState state = game_in_flow();
    screen.offscreen.show(state);  // the score line is made once, as in the game
    for (auto _ : bench) {
        screen.offscreen.show(state);
    }
}
BENCHMARK(draw_frame_playing)
    ->Args({WIDTH, HEIGHT, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1});

// Whole games (whole_games.hpp) as the main loop runs them: input,
// step_frame, draw_frame, present.
void whole_game_drawn(benchmark::State& bench)
{
    Screen screen(WIDTH, HEIGHT);
    play_whole_games(bench, [&](const GameState& state) { screen.offscreen.show(state); });
}
BENCHMARK(whole_game_drawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skimwing
