// The platform in a web page, built with Emscripten.
//
// A page cannot block: the browser calls the game once per animation
// frame, and the game must return each time. So run_frames hands the frame
// function to the browser's animation frames and returns to the browser
// for good: main never goes on past it, and the game (main's static Game)
// lives as long as the page. Once the frame function says the game ends,
// the animation frames stop; what is left goes with the page. The frame
// gate (frame_gate.hpp) keeps the game at FPS frames a second whatever the
// display's rate.
//
// The window is the page's canvas, which the page sizes to the browser's
// window; SDL follows its size. The files are the page's own, skimwing.data,
// unpacked into the in-memory file system before main runs, and read as on
// any POSIX system (read_file_posix.cpp). There is no process to fork, so
// the renderer question is put to the browser directly: WebGL where it
// runs on a graphics processor, else SDL's software renderer.
#include "platform.hpp"

#include "canvas_web.hpp"
#include "frame_gate.hpp"
#include "frame_loop.hpp"
#include "renderer_choice.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "web_test_hooks.hpp"

namespace skimwing {

namespace {

// The JavaScript below is not C++: the formatter would break it.
// clang-format off

// Whether the browser can make a WebGL context, on a canvas of its own so
// the game's canvas is left for SDL; if so, writes what the context says it
// runs on into `name`.
EM_JS(int, webgl_renderer_name, (char* name, int size), {
    const gl = document.createElement("canvas").getContext("webgl");
    if (!gl) return 0;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    stringToUTF8(String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)),
                 name, size);
    const lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    return 1;
});

// In place of the picture: the page's own function, if it has one.
EM_JS(void, show_on_page, (const char* text), {
    const message = UTF8ToString(text);
    if (typeof Module.showStartupError === "function") Module.showStartupError(message);
});

// Node's main thread may wait on an atomic; a page's may not, and throws.
EM_JS(void, wait_if_allowed, (double milliseconds), {
    try {
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
    } catch (e) {
    }
});

// clang-format on

Nanoseconds from_milliseconds(double milliseconds)
{
    return static_cast<Nanoseconds>(std::llround(milliseconds * 1e6));
}

struct FrameLoop {
    FrameFunction run_frame = nullptr;
    void* game = nullptr;
    FrameGate gate;
    bool opened = false;
};

FrameLoop loop;

// One animation frame: at most one game frame, when the gate lets it
// through. Returning false ends the animation frames. While the page holds
// the game, no game frame runs: the held picture is only painted again
// when the canvas lost it, and the press that ends the hold starts
// a new schedule, its game frame at once.
EM_BOOL on_animation_frame(double timestamp, void*)
{
    note_animation_frame();
    Game& game = *static_cast<Game*>(loop.game);
    fit_window_to_canvas(game.display.window,
                         game.display.renderer_path != RendererPath::accelerated);
    if (page_holds_game()) {
        loop.opened = false;
        // A canvas that changed size lost its picture: the window system's
        // word for that is the screen's stale bars.
        if (game.display.bars_stale) {
            paint_frame(game);
        }
        return EM_TRUE;
    }
    const Nanoseconds now = from_milliseconds(timestamp);
    if (!loop.opened) {
        loop.gate = open_gate(now);
        loop.opened = true;
    }
    if (!frame_due(loop.gate, now)) {
        return EM_TRUE;
    }
    const bool go_on = loop.run_frame(loop.game);
    note_game_frame(loop.game, timestamp);
    return go_on ? EM_TRUE : EM_FALSE;
}

}  // namespace

Nanoseconds monotonic_now()
{
    return from_milliseconds(emscripten_get_now());
}

void sleep_until(Nanoseconds moment)
{
    // The game's frames never wait here: run_frames paces them. A page may
    // not block, so there this returns at once; node's main thread (a test,
    // say) may, and sleeps.
    const Nanoseconds left = moment - monotonic_now();
    if (left > 0) {
        wait_if_allowed(static_cast<double>(left) / 1e6);
    }
}

RendererProbe start_renderer_probe()
{
    return {};
}

GraphicsVerdict await_renderer_probe(RendererProbe&)
{
    GraphicsVerdict asked = GraphicsVerdict::no_acceleration;
    if (test_asks_for_renderer(asked)) {
        return asked;
    }
    // As on the desktop: WebGL on a software rasteriser (SwiftShader, where
    // the browser has no graphics processor to use) costs far more than
    // SDL's software renderer for the same picture.
    std::array<char, 256> name{};
    if (webgl_renderer_name(name.data(), static_cast<int>(name.size())) == 0) {
        return GraphicsVerdict::no_acceleration;
    }
    return names_software_rasteriser(name.data()) ? GraphicsVerdict::software_gl
                                                  : GraphicsVerdict::real_gpu;
}

void stop_renderer_probe(RendererProbe& probe)
{
    probe = RendererProbe{};
}

bool reap_renderer_probe(RendererProbe& probe)
{
    return probe.child == -1;  // the page asks WebGL itself: nothing to reap
}

bool read_screen_bounds(SDL_Window*, SDL_Rect&)
{
    return false;  // the page sizes the canvas; SDL hears of it
}

// A crash in the page shows in the browser's console.
void begin_crash_guard(const std::string&) {}
void end_crash_guard() {}

void wait_to_present()
{
    // The browser's animation frames pace the presents (run_frames).
}

std::uint32_t game_window_flags()
{
    // Not SDL's full-screen: in a page that asks the browser to take the
    // whole screen at the next key press.
    return SDL_WINDOW_RESIZABLE;
}

void report_startup_error(const std::string& message)
{
    const std::string line = "skimwing: " + message;
    std::fprintf(stderr, "%s\n", line.c_str());
    show_on_page(line.c_str());
}

// A page has no standard streams to be closed; emscripten's stand-ins for
// them are always there.
bool open_standard_streams()
{
    return true;
}

std::string exhausted_resource()
{
    return memory_shortage();
}

// SDL puts the caption in the page's title, which cannot refuse it.
bool caption_shown(SDL_Window*, const char*)
{
    return true;
}

// A browser tells a page about keys only through their events.
bool space_key_down(SDL_Window*)
{
    return false;
}

void run_frames(FrameFunction run_frame, void* game)
{
    // With text input on, SDL lets the browser have every printable key,
    // and Space would scroll the page; the game takes no text.
    SDL_StopTextInput();
    loop.run_frame = run_frame;
    loop.game = game;
    emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
    emscripten_unwind_to_js_event_loop();
}

}  // namespace skimwing
