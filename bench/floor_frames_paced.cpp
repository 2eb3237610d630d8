// The floor's frames where it may sleep: the game's frame pacer, as
// src/app/desktop/frames.cpp runs the game's.
#include "floor_frames.hpp"
#include "frame_pacer.hpp"

namespace skimwing {

void run_floor_frames(Floor& floor)
{
    Nanoseconds started = monotonic_now();
    FramePacer pacer = start_pacer(started);
    while (compose_floor_frame(floor)) {
        sleep_until(earliest_present(pacer));
        present_floor_frame(floor);
        sleep_until(next_frame_start(pacer, started, monotonic_now()));
        started = monotonic_now();
    }
}

}  // namespace skimwing
