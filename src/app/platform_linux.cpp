// The platform on Linux: absolute deadlines on CLOCK_MONOTONIC, a
// full-screen window, and the renderer question asked by a child process,
// so the game never loads a software rasteriser it will not use. Files are
// read as on every POSIX system (read_file_posix.cpp).
#include "platform.hpp"

#include "pacing.hpp"
#include "renderer_choice.hpp"

#include <SDL.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skimwing {

namespace {

// Long enough for a graphics driver's first start (shader caches and all),
// short enough that a hung driver does not stop the game from starting.
constexpr int PROBE_TIMEOUT_MS = 5000;

// Runs in the probe's child.
[[noreturn]] void run_probe(int answer)
{
    // The game prints nothing while it runs; neither do the drivers it tries.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    const char verdict = static_cast<char>(ask_sdl_for_acceleration());
    [[maybe_unused]] const ssize_t written = write(answer, &verdict, 1);
    // Straight out: no exit handlers, no driver teardown, nothing flushed
    // twice that the parent had buffered before the fork.
    _exit(0);
}

}  // namespace

Nanoseconds monotonic_now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void sleep_until(Nanoseconds moment)
{
    const timespec until{static_cast<std::time_t>(moment / 1'000'000'000),
                         static_cast<long>(moment % 1'000'000'000)};
    // A signal (SIGTERM becoming the quit request) cuts the sleep short;
    // the deadline is absolute, so sleeping again keeps the frame's length.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

RendererProbe start_renderer_probe()
{
    // A child of a process already connected to the window system would
    // share its connection and garble it: then there is no probe.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    std::array<int, 2> pipe_ends{};
    if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        run_probe(pipe_ends[1]);
    }
    close(pipe_ends[1]);
    if (child < 0) {
        close(pipe_ends[0]);
        return {};
    }
    return {child, pipe_ends[0]};
}

GraphicsVerdict await_renderer_probe(RendererProbe& probe)
{
    char verdict = static_cast<char>(GraphicsVerdict::no_acceleration);
    if (probe.answer >= 0) {
        pollfd ready{probe.answer, POLLIN, 0};
        int polled;
        do {
            polled = poll(&ready, 1, PROBE_TIMEOUT_MS);
        } while (polled < 0 && errno == EINTR);
        if (polled > 0 && read(probe.answer, &verdict, 1) != 1) {
            verdict = static_cast<char>(GraphicsVerdict::no_acceleration);  // died first
        }
    }
    stop_renderer_probe(probe);
    switch (static_cast<GraphicsVerdict>(verdict)) {
    case GraphicsVerdict::real_gpu:
    case GraphicsVerdict::software_gl:
        return static_cast<GraphicsVerdict>(verdict);
    default:
        return GraphicsVerdict::no_acceleration;
    }
}

void stop_renderer_probe(RendererProbe& probe)
{
    if (probe.answer >= 0) {
        close(probe.answer);
    }
    if (probe.child > 0) {
        kill(probe.child, SIGKILL);  // harmless when it has already exited
        while (waitpid(probe.child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    probe = RendererProbe{};
}

std::uint32_t game_window_flags()
{
    return SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void report_startup_error(const std::string& message)
{
    std::fprintf(stderr, "skimwing: %s\n", message.c_str());
}

void run_frames(FrameFunction run_frame, void* game)
{
    run_paced_frames(run_frame, game);
}

}  // namespace skimwing
