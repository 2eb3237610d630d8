// The platform: SDL and SDL_ttf brought up, one window covering the screen,
// and a renderer whose picture is the game's WIDTH x HEIGHT surface.
#pragma once

#include "renderer_choice.hpp"

#include <SDL.h>

#include <string>

namespace skimwing {

struct Display {
    bool sdl_started = false;
    bool ttf_started = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the game's `screen`
    RendererPath renderer_path = RendererPath::none;  // which renderer start-up chose
    RendererProbe renderer_probe;                     // only while start-up runs
};

inline constexpr const char* CAPTION = "Skimwing";

// Starts SDL (video, events, timer) and SDL_ttf, opens the full-screen
// window with its caption and the renderer. On failure returns false with
// a message naming the facility; what was opened stays for close_display.
bool open_display(Display& display, std::string& error);

void close_display(Display& display);

}  // namespace skimwing
