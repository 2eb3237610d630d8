// What drives the frames: the game's own loop, paced with the clock, where
// the system lets the game wait (desktop/frames.cpp, the FramePacer of
// frame_pacer.hpp); the system's own calls, one per animation frame, where
// it does not (the AnimationFramePacer of animation_frame_pacer.hpp).
// Chosen in CMakeLists.txt.
#pragma once

#include "clock.hpp"

namespace skimwing {

// A moment every clock of the game has passed: a present given it waits for
// nothing.
inline constexpr Nanoseconds PRESENT_AT_ONCE = 0;

// One frame of the game: events, rules, drawing, presenting. `present_from`
// is the moment before which its present must not show (sleep_until it,
// just before presenting): so no second holds more than FPS presents.
// Returns false once the game should end.
using FrameFunction = bool (*)(void* game, Nanoseconds present_from);

// Runs `run_frame` once per frame until it returns false, no more than FPS
// frames a second. Called by main, once, after start-up; `game` is handed
// to every frame and must live as long as the frames do, which where the
// system drives them is beyond the return of main (run_frames then never
// returns to main).
void run_frames(FrameFunction run_frame, void* game);

}  // namespace skimwing
