// The floor's frames in a page: one browser animation frame at a time, at
// most one floor frame in each, by the game's animation frame pacer, the
// window sized to the canvas's device pixels first, as
// src/app/web/frames.cpp does for the game (without its hold and its lost
// context, which a floor has no need of).
#include "animation_frame_pacer.hpp"
#include "floor_frames.hpp"
#include "web/canvas.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace skimwing {

namespace {

AnimationFramePacer pacer;
CanvasBacking backing;  // never stepped down: the floor draws at the device's pixels
bool started = false;

EM_BOOL on_animation_frame(double timestamp, void* data)
{
    Floor& floor = *static_cast<Floor*>(data);
    fit_window_to_canvas(floor.window, floor.path != RendererPath::accelerated, backing);
    const auto now = static_cast<Nanoseconds>(std::llround(timestamp * 1e6));
    if (!started) {
        pacer = start_animation_frame_pacer(now);
        started = true;
    }
    if (!game_frame_due(pacer, now)) {
        return EM_TRUE;
    }
    if (!compose_floor_frame(floor)) {
        return EM_FALSE;
    }
    present_floor_frame(floor);
    return EM_TRUE;
}

}  // namespace

void run_floor_frames(Floor& floor)
{
    emscripten_request_animation_frame_loop(on_animation_frame, &floor);
    emscripten_unwind_to_js_event_loop();
}

}  // namespace skimwing
