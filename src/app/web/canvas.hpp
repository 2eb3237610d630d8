// The page's canvas as the web frame driver sees it: the window SDL draws
// into is sized to the canvas's device pixels, so the picture is sharp on
// any screen, or a step or more below them while frames come late
// (backing_size.hpp); and the page may hold the game while nobody looks.
#pragma once

#include "backing_size.hpp"
#include "clock.hpp"
#include "screen.hpp"

namespace skimwing {

// SDL's software renderer draws every pixel on the processor and the page
// then copies each into the canvas: the page's thread spends about 5 ms a
// frame per million pixels on two cores (tools/web/measure.mjs), and from
// 2.5 million on it misses frames. A larger canvas gets a window of this
// many pixels (2000 x 1100, scale 2 of the picture), which the browser
// stretches. The canvas is the picture alone (the bars beside it are the
// page's), so these are the picture's pixels. A graphics processor has no
// such limit.
inline constexpr double SOFTWARE_PIXEL_CAP = 2000.0 * 1100.0;

// The canvas's backing: the step it is at, and what judges it.
struct CanvasBacking {
    ResolutionSteps steps;
    int lowest_step = 0;               // for the canvas's size, as last fitted
    Nanoseconds last_game_frame = -1;  // -1: none since the frames (re)started
};

// Sizes `window` to the canvas's device pixels (capped for the software
// renderer), at the backing's step below them, when it is not that size;
// true when it changed the size (the canvas then holds no picture until the
// next is painted). Called at every animation frame: the browser says
// nothing to SDL when only the device's scale changes, and SDL sizes the
// window back to CSS pixels at every resize of the browser's window.
bool fit_window_to_canvas(SDL_Window* window, bool software_renderer, CanvasBacking& backing);

// The same for the game's screen, whose next frame is then painted as any
// other.
bool fit_screen_to_canvas(Screen& screen, CanvasBacking& backing);

// Judges a game frame that started at `now` (its animation frame's
// timestamp) against the one before, for the backing's next step.
void note_game_frame_start(CanvasBacking& backing, Nanoseconds now);

// Whether the page holds the game: its tab is hidden or it lost the focus,
// and no press came since (index.html keeps the flag).
bool page_holds_game();

}  // namespace skimwing
