// The frames in a web page. A page cannot block: the browser calls the game
// once per animation frame, and the game must return each time. So
// run_frames hands the frames to the browser's animation frames and
// returns to the browser for good: main never goes on past it, and the
// game lives as long as the page. Once compose_frame says the game ends,
// the animation frames stop; what is left goes with the page. The
// animation frame pacer (animation_frame_pacer.hpp) keeps the game at FPS
// frames a second whatever the display's rate (to COARSE_CLOCK_SLACK:
// browsers coarsen their clock to 100 us steps, against timing attacks),
// and the animation frames pace the presents: a frame presents at once.
//
// What only a page has is handled here, around the frame's two steps: the
// WebGL context lost or come late (context_loss.hpp), the canvas's size
// with its steps and the hold while nobody looks (canvas.hpp).
#include "frames.hpp"

#include "animation_frame_pacer.hpp"
#include "animation_frames.hpp"
#include "canvas.hpp"
#include "context_loss.hpp"
#include "game_frame.hpp"
#include "renderer_choice.hpp"
#include "test_seam.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace skimwing {

namespace {

struct FrameLoop {
    Game* game = nullptr;
    AnimationFramePacer pacer;
    CanvasBacking backing;
    bool started = false;
    int animation_frames = 0;
};

FrameLoop loop;

// Stops the schedule: the next game frame starts a new one, and is judged
// against none before it.
void stop_schedule()
{
    loop.started = false;
    loop.backing.last_game_frame = -1;
}

// One animation frame: at most one game frame, when the pacer lets it
// through. Returning false ends the animation frames. The renderer is
// switched to WebGL first where the page's answer came and says it runs on
// a graphics processor, and the window sized to the canvas. While the page
// holds the game, no game frame runs: the held picture is only painted
// again when the canvas lost it, and the press that ends the hold starts a
// new schedule, its game frame at once. A canvas that is new or changed
// size holds no picture: it gets one in this same animation frame, game
// frame or not, so that nothing blank ever shows.
EM_BOOL on_animation_frame(double timestamp, void*)
{
    ++loop.animation_frames;
    Game& game = *loop.game;
    if (hold_for_lost_context(game)) {
        stop_schedule();
        return EM_TRUE;
    }
    const bool switched = take_late_webgl(game);
    if (switched) {
        loop.backing = CanvasBacking{};
    }
    const bool repaint = fit_screen_to_canvas(game.screen, loop.backing) || switched;
    if (page_holds_game()) {
        stop_schedule();
        if (compose_still_frame(game)) {
            present_frame(game);
        }
        return EM_TRUE;
    }
    const auto now = static_cast<Nanoseconds>(std::llround(timestamp * 1e6));
    if (!loop.started) {
        loop.pacer = start_animation_frame_pacer(now);
        loop.started = true;
    }
    if (!game_frame_due(loop.pacer, now)) {
        // The screen's word for a canvas new or resized is its stale bars.
        if (repaint && compose_still_frame(game)) {
            present_frame(game);
        }
        return EM_TRUE;
    }
    note_game_frame_start(loop.backing, now);
    const bool go_on = compose_frame(game);
    present_frame(game);
    note_game_frame(game, timestamp);
    return go_on ? EM_TRUE : EM_FALSE;
}

}  // namespace

int animation_frames_run()
{
    return loop.animation_frames;
}

void run_frames(Game& game)
{
    // With text input on, SDL lets the browser have every printable key,
    // and Space would scroll the page; the game takes no text.
    SDL_StopTextInput();
    loop.game = &game;
    emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
    emscripten_unwind_to_js_event_loop();
}

}  // namespace skimwing
