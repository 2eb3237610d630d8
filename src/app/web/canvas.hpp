// The page's canvas as the web frame driver sees it: the window SDL draws
// into is sized to the canvas's device pixels, so the picture is sharp on
// any screen, and the page may hold the game while nobody looks.
#pragma once

#include <SDL.h>

namespace skimwing {

// SDL's software renderer draws every pixel on the processor and the page
// then copies each into the canvas: the page's thread spends about 5 ms a
// frame per million pixels on two cores (tools/web/measure.mjs), and from
// 2.5 million on it misses frames. A larger canvas gets a window of this
// many pixels (2000 x 1100, scale 2 of the picture), which the browser
// stretches. A graphics processor has no such limit.
inline constexpr double SOFTWARE_PIXEL_CAP = 2000.0 * 1100.0;

struct DeviceSize {
    int w = 0;
    int h = 0;
};

// A canvas of css_w x css_h CSS pixels in the device's pixels at `ratio`,
// shrunk in proportion to no more than `pixel_cap` pixels (0: no cap).
// Rounded to whole pixels, down where capped.
DeviceSize device_size(double css_w, double css_h, double ratio, double pixel_cap);

// Sizes `window` to the canvas's device pixels (capped for the software
// renderer) when it is not that size. Called
// at every animation frame: the browser says nothing to SDL when only the
// device's scale changes, and SDL sizes the window back to CSS pixels at
// every resize of the browser's window.
void fit_window_to_canvas(SDL_Window* window, bool software_renderer);

// Whether the page holds the game: its tab is hidden or it lost the focus,
// and no press came since (index.html keeps the flag).
bool page_holds_game();

}  // namespace skimwing
