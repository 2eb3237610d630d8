// The renderer probe on Linux: a child process forked before SDL starts
// makes the accelerated renderer and answers through a pipe, so the game
// never loads a software rasteriser it will not use (some 70 MB that would
// stay for the whole run). It is asked only where a device could run
// OpenGL on a graphics processor at all.
#include "probe_child.hpp"

#include "renderer_choice.hpp"
#include "test_seam.hpp"

#include <SDL.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skimwing {

namespace {

// Long enough for a graphics driver's first start (shader caches and all),
// short enough that a hung driver does not stop the game from starting.
constexpr int PROBE_TIMEOUT_MS = 5000;
// The probe's child ends itself after this, whatever its driver is doing.
constexpr unsigned PROBE_LIFE_S = 10;

bool has_entry_starting(const std::string& folder, const char* start)
{
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) {
        return false;
    }
    bool found = false;
    const std::size_t length = std::strlen(start);
    while (const dirent* entry = readdir(entries)) {
        if (std::strncmp(entry->d_name, start, length) == 0) {
            found = true;
            break;
        }
    }
    closedir(entries);
    return found;
}

// Whether anything here could run OpenGL on a graphics processor: a DRM
// device (Mesa's drivers, and NVIDIA's newer ones) or NVIDIA's own node.
// Without one, OpenGL could only be a software rasteriser, and there is
// nothing to ask.
bool has_graphics_device()
{
    const std::string folder = test_device_folder();
    return has_entry_starting(folder + "/dri", "renderD") ||
           has_entry_starting(folder + "/dri", "card") ||
           access((folder + "/nvidia0").c_str(), F_OK) == 0;
}

// Runs in the probe's child.
[[noreturn]] void run_probe(int answer, pid_t game)
{
    // Gone with the game however it ends, and after a while in any case:
    // a hung driver must not leave it behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != game) {
        _exit(0);  // the game ended before the line above
    }
    alarm(PROBE_LIFE_S);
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

// Closes the pipe and ends the child, without waiting.
void end_probe(RendererProbe& probe)
{
    if (probe.answer >= 0) {
        close(probe.answer);
    }
    probe.answer = -1;
    if (probe.child > 0) {
        // Harmless when it has already exited. It takes a moment to go:
        // reaped now if it is gone, else by a later frame, never waited for.
        kill(probe.child, SIGKILL);
        reap_renderer_probe(&probe);
    }
}

}  // namespace

RendererProbe* start_renderer_probe()
{
    auto* probe = new (std::nothrow) RendererProbe;
    if (probe == nullptr) {
        return nullptr;
    }
    if (test_asks_for_renderer(probe->test_answer)) {
        probe->answered_by_test = true;
        return probe;
    }
    // A child of a process already connected to the window system would
    // share its connection and garble it: then there is no probe.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return probe;
    }
    if (!has_graphics_device()) {
        probe->nothing_to_ask = true;
        return probe;
    }
    std::array<int, 2> pipe_ends{};
    if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        return probe;
    }
    const pid_t game = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        run_probe(pipe_ends[1], game);
    }
    close(pipe_ends[1]);
    if (child < 0) {
        close(pipe_ends[0]);
        return probe;
    }
    probe->child = child;
    probe->answer = pipe_ends[0];
    return probe;
}

GraphicsVerdict await_renderer_probe(RendererProbe* probe)
{
    if (probe != nullptr && probe->answered_by_test) {
        return probe->test_answer;
    }
    if (probe == nullptr || probe->child < 0) {
        // Nothing was asked: either no device could run OpenGL on a graphics
        // processor, so OpenGL would be software, or a probe could not start.
        return probe != nullptr && probe->nothing_to_ask ? GraphicsVerdict::software_gl
                                                         : GraphicsVerdict::no_acceleration;
    }
    char verdict = static_cast<char>(GraphicsVerdict::no_acceleration);
    if (probe->answer >= 0) {
        pollfd ready{probe->answer, POLLIN, 0};
        int polled;
        do {
            polled = poll(&ready, 1, PROBE_TIMEOUT_MS);
        } while (polled < 0 && errno == EINTR);
        // No byte: the child died first, of a signal perhaps; then no
        // accelerated renderer is to be had here.
        if (polled > 0 && read(probe->answer, &verdict, 1) != 1) {
            verdict = static_cast<char>(GraphicsVerdict::no_acceleration);
        }
    }
    end_probe(*probe);
    return known_verdict(verdict);
}

bool reap_renderer_probe(RendererProbe* probe)
{
    if (probe == nullptr) {
        return true;
    }
    if (probe->child > 0 && waitpid(probe->child, nullptr, WNOHANG) != 0) {
        probe->child = -1;  // reaped, or not ours to reap any more
    }
    return probe->child < 0;
}

void stop_renderer_probe(RendererProbe*& probe)
{
    if (probe != nullptr) {
        end_probe(*probe);
        delete probe;
        probe = nullptr;
    }
}

}  // namespace skimwing
