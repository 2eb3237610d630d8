// The game's screen: SDL's video brought up, one window covering the
// screen, and a renderer whose picture is the game's WIDTH x HEIGHT surface.
// What the window system answers beyond SDL comes from window_system.hpp.
#pragma once

#include "clock.hpp"
#include "renderer_choice.hpp"
#include "renderer_probe.hpp"

#include <SDL.h>

#include <string>

namespace skimwing {

struct Screen {
    bool sdl_started = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;                 // the game's `screen`
    RendererPath renderer_path = RendererPath::none;  // which renderer start-up chose
    RendererProbe* renderer_probe = nullptr;          // from start-up until shutdown
    // Where the frame is painted when not straight into the screen: see
    // make_offscreen_picture.
    SDL_Texture* picture = nullptr;
    // Where the window has no framebuffer of its own, what the software
    // renderer draws into and how that reaches the window (renderer_choice.hpp).
    ScaledSurface scaled;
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
// the facility; what was opened stays for close_screen. Called by main,
// once, before anything else of SDL.
bool open_screen(Screen& screen, std::string& error);

// The pixel format the screen's renderer draws in (drawn_pixel_format): what
// the images are kept in (load_assets) and the offscreen picture is made in.
Uint32 picture_format(const Screen& screen);

// Makes a WIDTH x HEIGHT picture in the given pixel format (the screen's,
// picture_format, so scaling it is a plain stretch) and points `screen` at it, so that
// draw_frame paints into it. Returns nullptr when that cannot be done;
// every image is then scaled as it is drawn, which is only slower.
SDL_Texture* make_offscreen_picture(SDL_Renderer* screen, Uint32 format);

// Paints the whole screen black: under a picture painted straight into it,
// these are the bars beside it. Where the software renderer's picture
// covers all of it (the page's canvas is of the picture's shape), there
// are none, and nothing is painted: that would be a whole screen's pixels.
// Cannot fail.
void paint_bars(SDL_Renderer* screen);

// Lays the frame draw_frame has just painted on the screen's buffer, when
// it was painted offscreen (`picture` not nullptr): scaled to the screen,
// on black bars painted first when `bars` is true. Cannot fail.
void lay_picture(SDL_Renderer* screen, SDL_Texture* picture, bool bars);

// Shows what lay_picture made (SDL_RenderPresent), and points `screen` at
// the picture again for the next frame's painting. Cannot fail.
void present_picture(SDL_Renderer* screen, SDL_Texture* picture);

// The frame's part, once per frame, around draw_frame: begin_frame keeps
// the window covering the whole screen (full-screen again when a window
// manager appears later, and the screen's new size when it changes), the
// bars black when they need painting, and the renderer probe tidied up;
// finish_frame lays the picture on the screen as lay_picture does, or on
// the window where the software renderer draws on a surface of its own
// (ScaledSurface); present_screen shows it.
void begin_frame(Screen& screen);
void finish_frame(Screen& screen);
void present_screen(Screen& screen);

// begin_frame's part for the bars: painted before the picture when it is
// painted straight into the screen and they are stale, as after the screen
// was made. Cannot fail.
void paint_stale_bars(Screen& screen);

// Frees the picture and the renderer, once what was drawn with the
// renderer is gone (free_drawing, game_frame.hpp, frees both); safe on a
// screen without them. Used by close_screen and free_drawing.
void free_renderer(Screen& screen);

// Closes what open_screen opened, even when it failed half-way; called by
// main at the end, and safe on a Screen never opened. Where the window
// closes with the process (window_closes_with_process), the window and
// SDL are left to it.
void close_screen(Screen& screen);

}  // namespace skimwing
