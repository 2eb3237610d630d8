// What differs between the systems the game runs on: the clock and the wait
// for the next frame, reading a file safely, asking whether the graphics
// processor is real, telling the player about a failed start-up, and what
// drives the frames. Everything above this header is the same on every
// system; below it there is one file per system, picked by the build:
// platform_linux.cpp, platform_windows.cpp, platform_web.cpp.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct SDL_Window;

namespace skimwing {

// Called first thing in main, before any library opens anything: any of
// the standard input, output and error that is closed is opened on the
// system's empty device, so that no file the game or a library opens later
// (the window system's connection above all) takes its number and receives
// what is written to the standard error. False when that cannot be done;
// the game then cannot start.
bool open_standard_streams();

using Nanoseconds = std::int64_t;
using Bytes = std::vector<unsigned char>;

// A point on a clock that only moves forward, in nanoseconds.
Nanoseconds monotonic_now();

// Sleeps until `moment` on that clock, or returns at once if it has passed.
// Never spins; may wake a little late, never early.
void sleep_until(Nanoseconds moment);

// No file of the game comes near this; anything bigger is not ours.
inline constexpr long MAX_FILE_BYTES = 64L * 1024 * 1024;

// Reads the whole file into `bytes`. On failure returns false with the
// reason; a folder, a pipe or a device of that name, or a file larger than
// MAX_FILE_BYTES, is refused without reading and without blocking.
bool read_file(const char* path, Bytes& bytes, std::string& reason);

// What the renderer probe found out about the accelerated renderer.
enum class GraphicsVerdict : char {
    real_gpu = 'g',         // it runs on a graphics processor
    software_gl = 's',      // it would be a software rasteriser
    no_acceleration = 'n',  // none can be made, or the question went unanswered
};

// A probe while it runs: on Linux, a child process and the pipe it answers
// through.
struct RendererProbe {
    int child = -1;
    int answer = -1;
    // No device here could run the accelerated renderer on a graphics
    // processor, so nothing was asked: it would be a software rasteriser.
    bool nothing_to_ask = false;
};

// Starts asking whether the accelerated renderer would run on a graphics
// processor, where the machine has a device that could. Called by start-up
// before SDL_Init, so that the question can be answered while SDL starts
// and the window opens.
RendererProbe start_renderer_probe();

// The answer, waited for a bounded time. The probe asks nothing more
// afterwards; what is left of it goes with reap_renderer_probe.
GraphicsVerdict await_renderer_probe(RendererProbe& probe);

// Tidies up after a probe that has ended, without waiting: called once a
// frame while the game runs. True once nothing is left of it.
bool reap_renderer_probe(RendererProbe& probe);

// Ends a probe that still runs, without waiting; safe to call twice.
void stop_renderer_probe(RendererProbe& probe);

// The SDL window flags of the game's one window, which covers the screen:
// full-screen on a desktop; in a page, a canvas that follows the size of the
// browser's window.
std::uint32_t game_window_flags();

// Tells the player why the game could not start: "skimwing: MESSAGE" on
// the standard error, and wherever else a player of this system looks.
void report_startup_error(const std::string& message);

// After a start-up step failed: what the system ran out of, such as "out of
// file descriptors (at most 6 may be open)", when that is why; empty when
// nothing ran short. Libraries tend to blame something else (a missing
// display, a missing file) for the descriptor or the memory they were denied.
std::string exhausted_resource();

// The part of exhausted_resource that is the same everywhere: "out of
// memory" when a failed step left less than a start-up's worth of memory
// free, empty otherwise.
inline std::string memory_shortage()
{
    constexpr std::size_t MEMORY_HEADROOM = 32U << 20;
    // Volatile, or the compiler may take the unused block as given and
    // drop the allocation, answering that memory is always there.
    void* volatile room = std::malloc(MEMORY_HEADROOM);
    if (room == nullptr) {
        return "out of memory";
    }
    std::free(room);
    return {};
}

// Whether the window system shows `caption` as the window's title. SDL sets
// the title without saying whether it could; true where the system cannot
// be asked.
bool caption_shown(SDL_Window* window, const char* caption);

// Whether the Space key is down on the keyboard right now, as the window
// system sees it; false when it cannot be asked. Asked when the game's
// window gets the focus back: SDL has let go of every key when the focus
// went away, so a key held all along comes back to it as a fresh press.
bool space_key_down(SDL_Window* window);

// The screen's place and size as the window system has them now (which
// SDL may not have noticed), for the screen `window` is on. False when they
// cannot be read, or where the window system itself keeps a full-screen
// window covering the screen.
bool read_screen_bounds(SDL_Window* window, SDL_Rect& bounds);

// From here until end_crash_guard, a crash inside a library (SDL's start-up
// on a window system it cannot handle, say) ends the game with
// "skimwing: MESSAGE" and a failure status, not with a signal and no word.
void begin_crash_guard(const std::string& message);
void end_crash_guard();

// One frame of the game: events, rules, drawing, presenting. Returns false
// once the game should end.
using FrameFunction = bool (*)(void* game);

// Runs `run_frame` once per frame until it returns false, no more than FPS
// frames a second, waiting between them as this system waits.
void run_frames(FrameFunction run_frame, void* game);

// Waits, if need be, until the frame now running may present without a
// second holding more than FPS presents. Called just before the present;
// returns at once where the system paces the presents itself.
void wait_to_present();

}  // namespace skimwing
