#include "canvas.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "test_seam.hpp"

namespace skimwing {

namespace {

// clang-format off
EM_JS(int, page_flag_held, (), {
    return Module.held ? 1 : 0;
});
// clang-format on

}  // namespace

bool fit_window_to_canvas(SDL_Window* window, bool software_renderer, CanvasBacking& backing)
{
    double css_w = 0;
    double css_h = 0;
    if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    const DeviceSize full = device_size(css_w, css_h, emscripten_get_device_pixel_ratio(),
                                        software_renderer ? SOFTWARE_PIXEL_CAP : 0);
    backing.lowest_step = lowest_resolution_step(full.w);
    const DeviceSize wanted = size_at_step(full, std::min(backing.steps.step, backing.lowest_step));
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (wanted.w <= 0 || wanted.h <= 0 || (wanted.w == w && wanted.h == h)) {
        return false;
    }
    SDL_SetWindowSize(window, wanted.w, wanted.h);
    return true;
}

bool fit_screen_to_canvas(Screen& screen, CanvasBacking& backing)
{
    const bool resized = fit_window_to_canvas(
        screen.window, screen.renderer_path != RendererPath::accelerated, backing);
    // The software renderer forgets its target when the window's size
    // changes (here, or in SDL's own handling of the browser's resize,
    // which marks the bars stale), and would paint the next frame straight
    // into the window: pointed at the picture again, so that frame is drawn
    // as any other.
    if (screen.picture != nullptr && (resized || screen.bars_stale)) {
        SDL_SetRenderTarget(screen.renderer, nullptr);
        SDL_SetRenderTarget(screen.renderer, screen.picture);
    }
    return resized;
}

void note_game_frame_start(CanvasBacking& backing, Nanoseconds now)
{
    if (backing.last_game_frame >= 0 && !test_keeps_full_backing()) {
        backing.steps = next_resolution_step(
            backing.steps, now - backing.last_game_frame >= LATE_GAP, backing.lowest_step);
    }
    backing.last_game_frame = now;
}

bool page_holds_game()
{
    return page_flag_held() != 0;
}

}  // namespace skimwing
