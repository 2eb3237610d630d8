#include "frame_loop.hpp"

#include "events.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"

namespace skimwing {

namespace {

constexpr int EVENT_BATCH = 64;

// Fetches what the window system has sent once, then takes SDL's queue in
// batches, in order of arrival. SDL_PollEvent would ask the X server for
// more before every single event, a system call each, which makes a flood
// of pending keys cost a frame or more.
void handle_pending_events(GameState& state)
{
    SDL_PumpEvents();
    SDL_Event events[EVENT_BATCH];
    int taken = 0;
    while ((taken = SDL_PeepEvents(events, EVENT_BATCH, SDL_GETEVENT, SDL_FIRSTEVENT,
                                   SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < taken; ++i) {
            handle_event(state, to_input_event(events[i]));
        }
    }
}

}  // namespace

void run_frame(const Display& display, GameState& state, const Assets& assets,
               ScoreLines& lines, FramePacer& clock)
{
    handle_pending_events(state);
    update_frame(state);
    draw_frame(display.renderer, state, assets, lines);
    present_frame(display.renderer, display.picture);
    sleep_until(next_frame_start(clock, monotonic_now()));
}

}  // namespace skimwing
