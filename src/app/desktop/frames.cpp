// The frames where the game's main loop is its own and may sleep (the
// desktops): each frame composed, its present once the frame pacer lets it
// show, then a sleep until the next may start, by the pacer's schedule.
#include "frames.hpp"

#include "game_frame.hpp"
#include "paced_frame.hpp"
#include "test_seam.hpp"

namespace skimwing {

bool run_paced_frame(Game& game, PacedFrames& frames)
{
    const bool going = compose_frame(game);
    sleep_until(earliest_present(frames.pacer));
    present_frame(game);
    note_game_frame(game, static_cast<double>(monotonic_now()) / 1e6);
    sleep_until(next_frame_start(frames.pacer, frames.started, monotonic_now()));
    frames.started = monotonic_now();
    return going;
}

void run_frames(Game& game)
{
    PacedFrames frames = start_paced_frames(monotonic_now());
    while (run_paced_frame(game, frames)) {
    }
}

}  // namespace skimwing
