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
#include "floor_frames.hpp"
#include "game/settings.hpp"
#include "video_driver.hpp"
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

// A line of text, kept as the game keeps its images (texture_for_picture).
SDL_Texture* text_line(SDL_Renderer* renderer, const Assets& assets, const char* line,
                       SDL_Color colour)
{
    SDL_Surface* surface = TTF_RenderUTF8_Blended(assets.font, line, colour);
    if (surface == nullptr) {
        fail(line, SDL_GetError());
    }
    std::string reason;
    SDL_Texture* texture = texture_for_picture(renderer, surface, assets.picture, reason);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        fail(line, reason.c_str());
    }
    return texture;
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
    // Lives as long as the frames do, which in a page is beyond main's end.
    static Floor floor;
    floor.probe = start_renderer_probe();
    const bool threads_given = SDL_getenv("LP_NUM_THREADS") != nullptr;
    std::string error;
    if (!start_sdl_video(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) {
        fail("cannot start SDL", error.c_str());
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        fail("cannot read the display's size", SDL_GetError());
    }
    const bool own_framebuffer = video_driver_has_framebuffer(SDL_GetCurrentVideoDriver());
    if (!threads_given && !own_framebuffer && bounds.w * bounds.h <= 1920 * 1080) {
        SDL_setenv("LP_NUM_THREADS", "1", 1);
    }
    floor.window = SDL_CreateWindow("Skimwing floor", bounds.x, bounds.y, bounds.w, bounds.h,
                                    game_window_flags() | SDL_WINDOW_HIDDEN);
    if (floor.window == nullptr) {
        fail("cannot open the window", SDL_GetError());
    }
    ScaledSurface scaled;
    floor.renderer =
        own_framebuffer
            ? create_chosen_renderer(floor.window, floor.probe, floor.path, scaled, error)
            : SDL_CreateRenderer(floor.window, -1, SDL_RENDERER_ACCELERATED);
    if (floor.renderer == nullptr || SDL_RenderSetLogicalSize(floor.renderer, WIDTH, HEIGHT) != 0) {
        fail("cannot create the renderer", error.empty() ? SDL_GetError() : error.c_str());
    }
    if (!own_framebuffer) {
        floor.path = RendererPath::accelerated;
    }
    SDL_ShowWindow(floor.window);

    if (!load_assets(floor.renderer, drawn_pixel_format(floor.window, floor.path, scaled),
                     floor.assets, error)) {
        fail("cannot load the assets", error.c_str());
    }
    floor.score_line = text_line(floor.renderer, floor.assets, "Score: 0", {0, 0, 0, 255});
    floor.game_over_line =
        text_line(floor.renderer, floor.assets, "Game Over - Score: 0", {150, 75, 0, 255});
    run_floor_frames(floor);
    return 0;
}

namespace skimwing {

bool compose_floor_frame(Floor& floor)
{
    SDL_Renderer* renderer = floor.renderer;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            SDL_DestroyTexture(floor.game_over_line);
            SDL_DestroyTexture(floor.score_line);
            free_assets(floor.assets);
            SDL_DestroyRenderer(renderer);
            SDL_DestroyWindow(floor.window);
            SDL_Quit();
            stop_renderer_probe(floor.probe);
            return false;
        }
    }
    SDL_SetRenderDrawColor(renderer, WHITE.r, WHITE.g, WHITE.b, 255);
    SDL_RenderClear(renderer);
    copy(renderer, floor.assets.background, 0, 0);
    // Four columns, as many as the game ever shows, scrolling round.
    constexpr int ROUND = 4 * HORIZONTAL_PIPE_SPACING;
    const auto& columns = floor.assets.pipe_sprites;
    for (int i = 0; i < 4; ++i) {
        const int x = WIDTH -
                      static_cast<int>(
                          (floor.frame * PIPE_SCROLL_SPEED + i * HORIZONTAL_PIPE_SPACING) % ROUND) +
                      100;
        const int gap_top = 50 + 60 * i;
        copy(renderer, columns[static_cast<std::size_t>(i % 3)], x, gap_top - PIPE_HEIGHT);
        copy(renderer, columns[static_cast<std::size_t>(i % 3)], x, gap_top + PIPE_GAP);
    }
    const SDL_Rect bird_place{bird_x, HEIGHT / 2 + static_cast<int>(floor.frame % 60) - 30,
                              BIRD_SIZE, BIRD_SIZE};
    SDL_RenderCopy(renderer, floor.assets.bird, nullptr, &bird_place);
    int over_w = 0;
    int over_h = 0;
    SDL_QueryTexture(floor.game_over_line, nullptr, nullptr, &over_w, &over_h);
    copy(renderer, floor.game_over_line, WIDTH / 2 - over_w / 2, HEIGHT / 2 - over_h / 2);
    copy(renderer, floor.score_line, 10, 10);
    return true;
}

void present_floor_frame(Floor& floor)
{
    SDL_RenderPresent(floor.renderer);
    ++floor.frame;
}

}  // namespace skimwing
