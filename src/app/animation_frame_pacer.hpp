// Pacing where the game cannot sleep: where the system calls the game once
// per animation frame, at the display's own rate (50, 60, 120, 144 Hz or
// anything else), the pacer decides at each animation frame whether a game
// frame runs (frames.hpp). Pure arithmetic on the animation frames'
// timestamps, tested without any such system.
//
// Game frames keep absolute deadlines FRAME_INTERVAL apart, as on the
// desktop, so a fast display does not speed the game up and a frame that
// runs a little late does not slow it down. Three rules on top:
// - An animation frame a little before the deadline still runs the game
//   frame. A 60 Hz display's frames come a hair early as often as late;
//   waiting for the next one would make that frame 33 ms long, and a
//   display a hair faster than 60 Hz would lose every other frame.
// - Never more than FPS game frames in any second, as far as the animation
//   frames' clock can tell: the starts of the last FPS frames are kept, and a frame
//   waits until the oldest is a second old.
// - A game frame a whole interval or more late (a stall, a hidden tab)
//   starts a new schedule from now: the time lost is not made up.
// One animation frame runs one game frame at most, whatever the pacer says.
#pragma once

#include "frame_pacer.hpp"
#include "game/settings.hpp"

#include <array>

namespace skimwing {

// How far before its deadline a game frame may run: a quarter of an
// interval, well short of the 8.3 ms between a 120 Hz display's frames.
inline constexpr Nanoseconds FRAME_TOLERANCE = FRAME_INTERVAL / 4;
// The animation frames' clock may be coarsened to 100 us steps, and their
// timestamps wobble by about as much: FPS frames of a steady 60 Hz display
// can read as 999.8 ms. A game frame held back for that would be a visible
// 33 ms frame every few seconds, so the second is counted to this much.
inline constexpr Nanoseconds COARSE_CLOCK_SLACK = 200'000;

struct AnimationFramePacer {
    Nanoseconds frame_deadline = 0;         // when the next game frame is due
    std::array<Nanoseconds, FPS> recent{};  // starts of the last FPS game frames, a ring
    int oldest = 0;                         // the ring's oldest entry, replaced next
    int started = 0;                        // game frames so far, counted up to FPS
};

// A pacer whose first game frame runs at the first animation frame.
inline AnimationFramePacer start_animation_frame_pacer(Nanoseconds now)
{
    AnimationFramePacer pacer;
    pacer.frame_deadline = now;
    return pacer;
}

// Called once per animation frame with its timestamp; true when a game
// frame runs in it, which then counts as started at `now`.
inline bool game_frame_due(AnimationFramePacer& pacer, Nanoseconds now)
{
    if (now < pacer.frame_deadline - FRAME_TOLERANCE) {
        return false;
    }
    if (pacer.started == FPS && now - pacer.recent[static_cast<std::size_t>(pacer.oldest)] <
                                    ONE_SECOND - COARSE_CLOCK_SLACK) {
        return false;
    }
    if (now - pacer.frame_deadline >= FRAME_INTERVAL) {
        pacer.frame_deadline = now + FRAME_INTERVAL;
    } else {
        pacer.frame_deadline += FRAME_INTERVAL;
    }
    pacer.recent[static_cast<std::size_t>(pacer.oldest)] = now;
    pacer.oldest = (pacer.oldest + 1) % FPS;
    if (pacer.started < FPS) {
        ++pacer.started;
    }
    return true;
}

}  // namespace skimwing
