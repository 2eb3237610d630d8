// The floor the game is measured against: the least a program can do to
// show this game's scene at the game's frame rate on this stack. Every frame
// it paints the background, eight column images, the bird and two text
// lines rasterised once at start-up, presents, and sleeps to the next frame
// with the game's own pacing; it takes the game's renderer choice, window
// and loading of the assets, and nothing else of the game. It has no rules: the columns just
// scroll round. Where the window has no framebuffer of its own (native
// Wayland), its cheapest way is the accelerated renderer drawing the scene
// itself, on one raster thread of the software rasteriser up to 1920 x
// 1080, and above that on as many as the game gives it: one alone cannot
// keep up at 3840 x 2160 (LP_NUM_THREADS, the rasteriser's own variable;
// a value already set stays). Run it from a folder that holds `assets`, as the
// game; it ends on the window system's close request (or SIGTERM).
#include "assets.hpp"
#include "clock.hpp"
#include "frame_pacer.hpp"
#include "game/settings.hpp"
#include "renderer_choice.hpp"
#include "renderer_probe.hpp"
#include "window_system.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace skimwing;

namespace {

[[noreturn]] void fail(const char* what, const char* reason)
{
    std::fprintf(stderr, "floor: %s: %s\n", what, reason);
    std::exit(1);
}

SDL_Texture* texture_from(SDL_Renderer* renderer, SDL_Surface* surface, const char* what)
{
    if (surface == nullptr) {
        fail(what, SDL_GetError());
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        fail(what, SDL_GetError());
    }
    return texture;
}

SDL_Texture* text(SDL_Renderer* renderer, TTF_Font* font, const char* line, SDL_Color colour)
{
    return texture_from(renderer, TTF_RenderUTF8_Blended(font, line, colour), line);
}

void copy(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y)
{
    SDL_Rect place{x, y, 0, 0};
    SDL_QueryTexture(texture, nullptr, nullptr, &place.w, &place.h);
    SDL_RenderCopy(renderer, texture, nullptr, &place);
}

}  // namespace

// With its arguments, unused, as SDL2main hands them on Windows.
int main(int, char*[])
{
    RendererProbe* probe = start_renderer_probe();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fail("cannot start SDL", SDL_GetError());
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        fail("cannot read the display's size", SDL_GetError());
    }
    const bool own_framebuffer = video_driver_has_framebuffer(SDL_GetCurrentVideoDriver());
    if (!own_framebuffer && bounds.w * bounds.h <= 1920 * 1080) {
        SDL_setenv("LP_NUM_THREADS", "1", 0);
    }
    size_software_rasteriser(bounds);
    SDL_Window* window = SDL_CreateWindow("Skimwing floor", bounds.x, bounds.y, bounds.w, bounds.h,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        fail("cannot open the window", SDL_GetError());
    }
    RendererPath path = RendererPath::none;
    std::string error;
    ScaledSurface scaled;
    SDL_Renderer* renderer = own_framebuffer
                                 ? create_chosen_renderer(window, probe, path, scaled, error)
                                 : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr || SDL_RenderSetLogicalSize(renderer, WIDTH, HEIGHT) != 0) {
        fail("cannot create the renderer", error.empty() ? SDL_GetError() : error.c_str());
    }
    SDL_ShowWindow(window);

    Assets assets;
    if (!load_assets(renderer, assets, error)) {
        fail("cannot load the assets", error.c_str());
    }
    const auto& columns = assets.pipe_sprites;
    SDL_Texture* score_line = text(renderer, assets.font, "Score: 0", {0, 0, 0, 255});
    SDL_Texture* game_over_line =
        text(renderer, assets.font, "Game Over - Score: 0", {150, 75, 0, 255});
    int over_w = 0;
    int over_h = 0;
    SDL_QueryTexture(game_over_line, nullptr, nullptr, &over_w, &over_h);

    Nanoseconds started = monotonic_now();
    FramePacer clock = start_pacer(started);
    for (long frame = 0;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                SDL_DestroyTexture(game_over_line);
                SDL_DestroyTexture(score_line);
                free_assets(assets);
                SDL_DestroyRenderer(renderer);
                SDL_DestroyWindow(window);
                SDL_Quit();
                stop_renderer_probe(probe);
                return 0;
            }
        }
        SDL_SetRenderDrawColor(renderer, WHITE.r, WHITE.g, WHITE.b, 255);
        SDL_RenderClear(renderer);
        copy(renderer, assets.background, 0, 0);
        // Four columns, as many as the game ever shows, scrolling round.
        constexpr int ROUND = 4 * HORIZONTAL_PIPE_SPACING;
        for (int i = 0; i < 4; ++i) {
            const int x = WIDTH -
                          static_cast<int>(
                              (frame * PIPE_SCROLL_SPEED + i * HORIZONTAL_PIPE_SPACING) % ROUND) +
                          100;
            const int gap_top = 50 + 60 * i;
            copy(renderer, columns[static_cast<std::size_t>(i % 3)], x, gap_top - PIPE_HEIGHT);
            copy(renderer, columns[static_cast<std::size_t>(i % 3)], x, gap_top + PIPE_GAP);
        }
        const SDL_Rect bird_place{bird_x, HEIGHT / 2 + static_cast<int>(frame % 60) - 30, BIRD_SIZE,
                                  BIRD_SIZE};
        SDL_RenderCopy(renderer, assets.bird, nullptr, &bird_place);
        copy(renderer, game_over_line, WIDTH / 2 - over_w / 2, HEIGHT / 2 - over_h / 2);
        copy(renderer, score_line, 10, 10);
        sleep_until(earliest_present(clock));
        SDL_RenderPresent(renderer);
        sleep_until(next_frame_start(clock, started, monotonic_now()));
        started = monotonic_now();
    }
}
