// The platform in a web page, built with Emscripten.
//
// A page cannot block: the browser calls the game once per animation
// frame, and the game must return each time. So run_frames hands the frame
// function to the browser's animation frames and returns to the browser
// for good; the game's state lives on, since main's frame is never
// unwound. The frame gate (frame_gate.hpp) keeps the game at FPS frames a
// second whatever the display's rate.
//
// The files are the page's own: skimwing.data, unpacked into the in-memory
// file system before main runs. There is no process to fork, so the
// question of the renderer is asked of the browser directly: WebGL where a
// context can be made, else SDL's software renderer.
#include "platform.hpp"

#include "frame_gate.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifdef SKIMWING_WEB_TEST_HOOKS
#include "web_test_hooks.hpp"
#endif

namespace skimwing {

namespace {

// Whether the browser can make a WebGL context, on a canvas of its own so
// the game's canvas is left for SDL.
EM_JS(int, browser_has_webgl, (), {
    const canvas = document.createElement("canvas");
    const gl = canvas.getContext("webgl") || canvas.getContext("experimental-webgl");
    const lose = gl && gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    return gl ? 1 : 0;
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
// through. Returning false ends the animation frames.
EM_BOOL on_animation_frame(double timestamp, void*)
{
    const Nanoseconds now = from_milliseconds(timestamp);
    if (!loop.opened) {
        loop.gate = open_gate(now);
        loop.opened = true;
    }
#ifdef SKIMWING_WEB_TEST_HOOKS
    note_animation_frame();
#endif
    if (!frame_due(loop.gate, now)) {
        return EM_TRUE;
    }
    const bool go_on = loop.run_frame(loop.game);
#ifdef SKIMWING_WEB_TEST_HOOKS
    note_game_frame(loop.game, timestamp);
#endif
    return go_on ? EM_TRUE : EM_FALSE;
}

}  // namespace

Nanoseconds monotonic_now()
{
    return from_milliseconds(emscripten_get_now());
}

void sleep_until(Nanoseconds moment)
{
    // The frames never wait here (run_frames paces them); the tests under
    // node do, and node lets them.
    const Nanoseconds left = moment - monotonic_now();
    if (left > 0) {
        wait_if_allowed(static_cast<double>(left) / 1e6);
    }
}

bool read_file(const char* path, Bytes& bytes, std::string& reason)
{
    // The in-memory file system has regular files, folders and a few
    // devices, and never blocks; the checks are the desktop's.
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = false;
    if (fstat(file, &status) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        reason = std::strerror(EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
    } else if (status.st_size > MAX_FILE_BYTES) {
        reason = "the file is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        const ssize_t got = bytes.empty() ? 0 : read(file, bytes.data(), bytes.size());
        ok = got >= 0;
        if (ok) {
            bytes.resize(static_cast<std::size_t>(got));
        } else {
            reason = std::strerror(errno);
        }
    }
    close(file);
    return ok;
}

RendererProbe start_renderer_probe()
{
    return {};
}

GraphicsVerdict await_renderer_probe(RendererProbe&)
{
#ifdef SKIMWING_WEB_TEST_HOOKS
    if (test_wants_software_renderer()) {
        return GraphicsVerdict::no_acceleration;
    }
#endif
    return browser_has_webgl() != 0 ? GraphicsVerdict::real_gpu : GraphicsVerdict::no_acceleration;
}

void stop_renderer_probe(RendererProbe& probe)
{
    probe = RendererProbe{};
}

void report_startup_error(const std::string& message)
{
    const std::string line = "skimwing: " + message;
    std::fprintf(stderr, "%s\n", line.c_str());
    show_on_page(line.c_str());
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
