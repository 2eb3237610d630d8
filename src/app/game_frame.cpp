#include "game_frame.hpp"

#include "events.hpp"
#include "game/frame.hpp"

namespace skimwing {

namespace {

constexpr int EVENT_BATCH = 64;

// SDL's queue, taken in batches in order of arrival once what the window
// system has sent is fetched. SDL_PollEvent would ask the window system for
// more before every single event, a system call each, which makes a flood
// of pending keys cost a frame or more.
struct PendingEvents {
    EventFilter& filter;
    SDL_Event batch[EVENT_BATCH];
    int taken = 0;
    int next = 0;
};

bool next_pending_event(PendingEvents& pending, InputEvent& event)
{
    if (pending.next == pending.taken) {
        pending.taken =
            SDL_PeepEvents(pending.batch, EVENT_BATCH, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        pending.next = 0;
        if (pending.taken <= 0) {
            pending.taken = 0;
            // A quit request never waits in the queue: it comes after
            // whatever else this frame has.
            if (take_quit_request(pending.filter)) {
                event = QUIT_REQUEST;
                return true;
            }
            return false;
        }
    }
    event = to_input_event(pending.batch[pending.next++]);
    return true;
}

// Paints the world as it stands and lays it on the screen.
void compose_picture(Game& game)
{
    begin_frame(game.screen);
    draw_frame(game.screen.renderer, game.state, game.assets, game.lines);
    finish_frame(game.screen);
}

}  // namespace

bool compose_frame(Game& game)
{
    check_space_still_held(game.filter);
    SDL_PumpEvents();
    PendingEvents pending{game.filter, {}, 0, 0};
    step_frame(game.state, [&](InputEvent& event) { return next_pending_event(pending, event); });
    compose_picture(game);
    return game.state.running;
}

void present_frame(Game& game)
{
    present_screen(game.screen);
}

void free_drawing(Game& game)
{
    free_score_lines(game.lines);
    free_assets(game.assets);
    free_renderer(game.screen);
}

bool compose_still_frame(Game& game)
{
    // A window that lost its contents or changed size: the screen's word
    // for that is its stale bars.
    if (!game.screen.bars_stale) {
        return false;
    }
    compose_picture(game);
    return true;
}

}  // namespace skimwing
