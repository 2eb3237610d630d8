// What drives the floor's frames (bench/floor.cpp): its own loop, paced as
// the game's, where the program may sleep (floor_frames_paced.cpp); the
// browser's animation frames in a page (floor_frames_web.cpp), as the
// game's page has them. Chosen in bench/CMakeLists.txt.
#pragma once

#include "assets.hpp"
#include "renderer_choice.hpp"
#include "renderer_probe.hpp"

#include <SDL.h>

namespace skimwing {

// All the floor shows, made once at start-up.
struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    RendererPath path = RendererPath::none;
    RendererProbe* probe = nullptr;
    Assets assets;
    SDL_Texture* score_line = nullptr;
    SDL_Texture* game_over_line = nullptr;
    long frame = 0;
};

// One frame of the floor, in the game's two steps: its events and the
// scene painted, then its present, which the frames' driver waits before
// as the game's does. compose_floor_frame returns false, with everything
// freed, once the window system asks the floor to close.
bool compose_floor_frame(Floor& floor);
void present_floor_frame(Floor& floor);

// Runs the floor's frames at the game's pace until the floor closes; in a
// page, returns to the browser for good instead.
void run_floor_frames(Floor& floor);

}  // namespace skimwing
