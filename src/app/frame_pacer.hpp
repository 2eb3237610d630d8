// Frame pacing: at most FPS frames in any one second, by waiting for a
// deadline on the monotonic clock. The arithmetic takes the clock's readings
// as parameters, so it can be tested without waiting; the game's own main
// loop (run_frames, frames.hpp) waits for the moments it gives.
#pragma once

#include "clock.hpp"
#include "game/settings.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace skimwing {

// Rounded up: the truncated 16'666'666 ns would let 600 frames finish a
// little before 10 s, a hair more than FPS.
inline constexpr Nanoseconds FRAME_INTERVAL = (1'000'000'000 + FPS - 1) / FPS;
inline constexpr Nanoseconds ONE_SECOND = 1'000'000'000;

// A present this much later than its frame could have made it is a late
// one (a stopped process, a stalled window system), after which the
// schedule starts again; less is the lateness of sleeps and presents on a
// busy machine, which the schedule absorbs (starting again after each of
// those would cost the game a frame every few seconds).
inline constexpr Nanoseconds LATE_PRESENT = FRAME_INTERVAL / 4;

struct FramePacer {
    Nanoseconds frame_start = 0;  // when the frame that runs now was meant to start
    // Of each of the last FPS frames, the oldest at `oldest`: when it ended
    // (just after its present), and how long it ran.
    std::array<Nanoseconds, FPS> ends{};
    std::array<Nanoseconds, FPS> lengths{};
    std::size_t oldest = 0;
    std::size_t known = 0;  // how many of them have run yet
};

// For a first frame that starts at `now`.
inline FramePacer start_pacer(Nanoseconds now)
{
    FramePacer pacer;
    pacer.frame_start = now;
    pacer.ends.fill(now - ONE_SECOND);
    return pacer;
}

// Given when the frame that has just run started and ended, returns the
// moment the next one starts (sleep until then; if it has passed, start at
// once). Frames follow each other on a schedule of exactly FRAME_INTERVAL,
// so usual lateness does not slow the game down.
//
// What the player sees is the present, at the end of each frame, and a
// frame reaches it no sooner than the quickest of the last FPS frames did.
// So after a late present (a late wake-up, a frame held up by a busy
// machine or a stopped window system, a slow frame), the next frame is
// timed to present a full interval after the late one, and the schedule
// goes on from there: nothing is made up. And no second holds more than FPS presents,
// however late any of them came (counting from the starts instead, a
// present held up inside its frame by a busy window system lets FPS + 1 fit
// in a second). A frame quicker still than all of the last FPS waits for
// earliest_present before its present.
inline Nanoseconds next_frame_start(FramePacer& pacer, Nanoseconds started, Nanoseconds ended)
{
    const auto quickest_of_known = [&] {
        const auto known = pacer.lengths.begin() + static_cast<long>(pacer.known);
        return pacer.known == 0 ? 0 : *std::min_element(pacer.lengths.begin(), known);
    };
    // Late: later than the quickest frame before it would have presented.
    // The first frame has none to go by, and counts as late once it runs
    // any length at all.
    const Nanoseconds quickest_before = quickest_of_known();
    const bool late = ended - quickest_before - pacer.frame_start > LATE_PRESENT;

    pacer.ends[pacer.oldest] = ended;
    pacer.lengths[pacer.oldest] = ended - started;
    pacer.oldest = (pacer.oldest + 1) % pacer.ends.size();
    pacer.known = std::min(pacer.known + 1, pacer.lengths.size());
    const Nanoseconds quickest = quickest_of_known();

    Nanoseconds next = pacer.frame_start + FRAME_INTERVAL;
    if (late) {
        next = std::max(next, ended - quickest_before + FRAME_INTERVAL);
    }
    next = std::max(next, pacer.ends[pacer.oldest] - quickest + ONE_SECOND);
    pacer.frame_start = next;
    return next;
}

// The soonest moment the frame now running (the one started at the moment
// next_frame_start gave) may present: a second after the end of the FPS-th
// frame before it.
inline Nanoseconds earliest_present(const FramePacer& pacer)
{
    return pacer.ends[pacer.oldest] + ONE_SECOND;
}

}  // namespace skimwing
