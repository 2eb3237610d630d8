// Cost of the drawing: draw_frame with the game's own assets, painted by
// SDL's software renderer into a surface in memory (no display), at the
// picture's own size and scaled to a 1920 x 1080 screen; and whole games
// run as the main loop runs them, drawing included.
#include "assets.hpp"
#include "autopilot.hpp"
#include "display.hpp"
#include "draw.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"
#include "whole_games.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace skimwing {
namespace {

using testing::autopilot_wants_flap;

// A software renderer into a surface of the given size, showing the
// WIDTH x HEIGHT picture letterboxed as on a screen of that size: each
// image scaled as it is drawn, or the picture painted apart and scaled
// once, as the game does on a screen of another size.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* screen = nullptr;
    Assets assets;
    ScoreLines lines;
    SDL_Texture* picture = nullptr;

    Offscreen(int w, int h, bool apart = false)
    {
        std::string error;
        if (chdir(SKIMWING_SOURCE_DIR) != 0 || TTF_Init() != 0 ||
            (surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)) ==
                nullptr ||
            (screen = SDL_CreateSoftwareRenderer(surface)) == nullptr ||
            SDL_RenderSetLogicalSize(screen, WIDTH, HEIGHT) != 0 ||
            !load_assets(screen, assets, error)) {
            std::fprintf(stderr, "draw_bench: %s\n",
                         error.empty() ? SDL_GetError() : error.c_str());
            std::exit(1);
        }
        if (apart && (picture = make_offscreen_picture(screen, SDL_PIXELFORMAT_RGB888)) == nullptr) {
            std::fprintf(stderr, "draw_bench: %s\n", SDL_GetError());
            std::exit(1);
        }
    }

    ~Offscreen()
    {
        free_score_lines(lines);
        free_assets(assets);
        if (picture != nullptr) {
            SDL_DestroyTexture(picture);
        }
        SDL_DestroyRenderer(screen);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }

    void frame(const GameState& state)
    {
        draw_frame(screen, state, assets, lines);
        present_frame(screen, picture);
    }
};

// A game in full flow: the autopilot has flown it until four columns are
// alive.
GameState game_in_flow()
{
    GameState state = make_start_state(3);
    handle_event(state, SPACE_PRESS);
    while (state.pipes.size() < 4 && state.game_active) {
        if (autopilot_wants_flap(state)) {
            handle_event(state, SPACE_PRESS);
        }
        update_frame(state);
    }
    return state;
}

// One frame's drawing of that game, presented; args: the screen's size,
// and 1 to paint the picture apart.
void draw_frame_playing(benchmark::State& bench)
{
    Offscreen offscreen(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)),
                        bench.range(2) != 0);
    const GameState state = game_in_flow();
    offscreen.frame(state);  // the score line is made once, as in the game
    for (auto _ : bench) {
        offscreen.frame(state);
    }
}
BENCHMARK(draw_frame_playing)
    ->Args({WIDTH, HEIGHT, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1});

// Whole games (whole_games.hpp) as the main loop runs them: input,
// update_frame, draw_frame, present.
void whole_game_drawn(benchmark::State& bench)
{
    Offscreen offscreen(WIDTH, HEIGHT);
    play_whole_games(bench, [&](const GameState& state) { offscreen.frame(state); });
}
BENCHMARK(whole_game_drawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skimwing
