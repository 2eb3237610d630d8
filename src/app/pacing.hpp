// Frame pacing: at most FPS frames per second, by waiting for a deadline on
// the monotonic clock. The arithmetic takes the clock's reading as a
// parameter, so it can be tested without waiting; each system's run_frames
// (platform.hpp) waits for the moments it gives.
#pragma once

#include "game/settings.hpp"
#include "platform.hpp"

namespace skimwing {

// Rounded up: the truncated 16'666'666 ns would let 600 frames finish a
// little before 10 s, a hair more than FPS.
inline constexpr Nanoseconds FRAME_INTERVAL = (1'000'000'000 + FPS - 1) / FPS;

struct FramePacer {
    Nanoseconds frame_deadline = 0;  // when the next frame may start
};

inline FramePacer start_pacer(Nanoseconds now)
{
    return {now + FRAME_INTERVAL};
}

// Given the time at the end of a frame, returns the moment to sleep until
// and moves the deadline on. Deadlines follow each other at exactly
// FRAME_INTERVAL, so a frame rate above FPS is impossible and sleeping a
// little long does not slow the game down; a frame that ends after its
// deadline starts a new schedule from now, so a stall is not made up.
inline Nanoseconds next_frame_start(FramePacer& pacer, Nanoseconds now)
{
    if (now >= pacer.frame_deadline) {
        pacer.frame_deadline = now + FRAME_INTERVAL;
        return now;
    }
    const Nanoseconds start = pacer.frame_deadline;
    pacer.frame_deadline += FRAME_INTERVAL;
    return start;
}

// The frames of a system whose main loop is the game's own (Linux,
// Windows): each frame, then a sleep until the next may start.
inline void run_paced_frames(FrameFunction run_frame, void* game)
{
    FramePacer clock = start_pacer(monotonic_now());
    bool going = true;
    while (going) {
        going = run_frame(game);
        sleep_until(next_frame_start(clock, monotonic_now()));
    }
}

}  // namespace skimwing
