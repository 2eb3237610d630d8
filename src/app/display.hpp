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

// Shows the frame draw_frame has just painted: scales the picture to the
// screen when it was painted offscreen (`picture` not nullptr), and
// presents. Called by the main loop once per frame; cannot fail.
void present_frame(SDL_Renderer* screen, SDL_Texture* picture);

void close_display(Display& display);

}  // namespace skimwing
