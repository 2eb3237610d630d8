// One pass of the desktops' main loop (desktop/frames.cpp), apart so that a
// test can run it: the frame, the wait for its present, the present, the
// wait for the next frame.
#pragma once

#include "clock.hpp"
#include "frame_pacer.hpp"

namespace skimwing {

struct Game;

struct PacedFrames {
    FramePacer pacer;
    Nanoseconds started = 0;  // when the frame that runs next started
};

// For a first frame that starts at `now`.
inline PacedFrames start_paced_frames(Nanoseconds now)
{
    return {start_pacer(now), now};
}

// Composes a frame of `game`, sleeps until the pacer lets its present show
// (earliest_present), presents it, tells the test seam, and sleeps until
// the next frame may start (next_frame_start). Returns whether the game
// goes on.
bool run_paced_frame(Game& game, PacedFrames& frames);

}  // namespace skimwing
