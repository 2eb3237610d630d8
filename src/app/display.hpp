// The platform's screen: SDL's video brought up, one window covering the
// screen, and a renderer whose picture is the game's WIDTH x HEIGHT surface.
#pragma once

#include "platform.hpp"
#include "renderer_choice.hpp"

#include <SDL.h>

#include <string>

namespace skimwing {

struct Display {
    bool sdl_started = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;                 // the game's `screen`
    RendererPath renderer_path = RendererPath::none;  // which renderer start-up chose
    RendererProbe renderer_probe;                     // only while start-up runs
    // Where the frame is painted when not straight into the screen: see
    // make_offscreen_picture.
    SDL_Texture* picture = nullptr;
    // The black bars beside the picture are painted once and then left,
    // until the window system says the window's contents are gone or its
    // size changed (the renderer's own output survives a present).
    bool bars_stale = true;
    // The window system moved or re-sized something: does the window still
    // cover the whole screen? Asked now and then in any case.
    bool window_in_doubt = false;
    SDL_Point window_at{0, 0};  // where the window system last said the window is
    int frames_since_screen_check = 0;
    Nanoseconds last_refit = 0;
    int refits_in_vain = 0;  // since the window last covered the screen
};

inline constexpr const char* CAPTION = "Skimwing";

// Starts SDL's video and events, opens the full-screen window with its
// caption and the renderer. On failure returns false with a message naming
// the facility; what was opened stays for close_display.
bool open_display(Display& display, std::string& error);

// Makes a WIDTH x HEIGHT picture in the given pixel format (the screen's,
// so scaling it is a plain stretch) and points `screen` at it, so that
// draw_frame paints into it. Returns nullptr when that cannot be done;
// every image is then scaled as it is drawn, which is only slower.
SDL_Texture* make_offscreen_picture(SDL_Renderer* screen, Uint32 format);

// Paints the whole screen black: under a picture painted straight into it,
// these are the bars beside it. Cannot fail.
void paint_bars(SDL_Renderer* screen);

// Shows the frame draw_frame has just painted: scales the picture to the
// screen when it was painted offscreen (`picture` not nullptr), on black
// bars painted first when `bars` is true, and presents. Cannot fail.
void present_frame(SDL_Renderer* screen, SDL_Texture* picture, bool bars);

// The main loop's part, once per frame, before and after draw_frame: keeps
// the window covering the whole screen (full-screen again when a window
// manager appears later, and the screen's new size when it changes), the
// bars black when they need painting, and the renderer probe tidied up.
void begin_frame(Display& display);
void show_frame(Display& display);

// begin_frame's part for the bars: painted before the picture when it is
// painted straight into the screen and they need it.
void paint_stale_bars(Display& display);

void close_display(Display& display);

}  // namespace skimwing
