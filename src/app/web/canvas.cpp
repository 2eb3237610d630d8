#include "canvas.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace skimwing {

namespace {

// clang-format off
EM_JS(int, page_flag_held, (), {
    return Module.held ? 1 : 0;
});
// clang-format on

}  // namespace

DeviceSize device_size(double css_w, double css_h, double ratio, double pixel_cap)
{
    const double w = css_w * ratio;
    const double h = css_h * ratio;
    if (pixel_cap > 0 && w * h > pixel_cap) {
        const double shrink = std::sqrt(pixel_cap / (w * h));
        return {static_cast<int>(std::floor(w * shrink)), static_cast<int>(std::floor(h * shrink))};
    }
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

void fit_window_to_canvas(SDL_Window* window, bool software_renderer)
{
    double css_w = 0;
    double css_h = 0;
    if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const DeviceSize wanted = device_size(css_w, css_h, emscripten_get_device_pixel_ratio(),
                                          software_renderer ? SOFTWARE_PIXEL_CAP : 0);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (wanted.w > 0 && wanted.h > 0 && (wanted.w != w || wanted.h != h)) {
        SDL_SetWindowSize(window, wanted.w, wanted.h);
    }
}

bool page_holds_game()
{
    return page_flag_held() != 0;
}

}  // namespace skimwing
