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
// lost WebGL context (context_loss.hpp), the canvas's size and the hold
// while nobody looks (canvas.hpp).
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
    bool started = false;
    int animation_frames = 0;
};

FrameLoop loop;

// One animation frame: at most one game frame, when the pacer lets it
// through. Returning false ends the animation frames. The window is sized
// to the canvas's device pixels first. While the page holds the game, no
// game frame runs: the held picture is only painted again when the canvas
// lost it, and the press that ends the hold starts a new schedule, its
// game frame at once.
EM_BOOL on_animation_frame(double timestamp, void*)
{
    ++loop.animation_frames;
    Game& game = *loop.game;
    if (hold_for_lost_context(game)) {
        loop.started = false;
        return EM_TRUE;
    }
    fit_window_to_canvas(game.screen.window,
                         game.screen.renderer_path != RendererPath::accelerated);
    if (page_holds_game()) {
        loop.started = false;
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
        return EM_TRUE;
    }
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
