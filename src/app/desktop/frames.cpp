// The frames where the game's main loop is its own and may sleep (the
// desktops): each frame, then a sleep until the next may start, by the
// frame pacer's schedule.
#include "frames.hpp"
#include "frame_pacer.hpp"
#include "test_seam.hpp"

namespace skimwing {

void run_frames(FrameFunction run_frame, void* game)
{
    Nanoseconds started = monotonic_now();
    FramePacer pacer = start_pacer(started);
    bool going = true;
    while (going) {
        going = run_frame(game, earliest_present(pacer));
        note_game_frame(game, static_cast<double>(monotonic_now()) / 1e6);
        sleep_until(next_frame_start(pacer, started, monotonic_now()));
        started = monotonic_now();
    }
}

}  // namespace skimwing
