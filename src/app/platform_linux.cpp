// The platform on Linux: absolute deadlines on CLOCK_MONOTONIC, files
// opened without blocking, and the renderer question asked by a child
// process, so the game never loads a software rasteriser it will not use.
#include "platform.hpp"

#include "pacing.hpp"
#include "renderer_choice.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skimwing {

namespace {

// Long enough for a graphics driver's first start (shader caches and all),
// short enough that a hung driver does not stop the game from starting.
constexpr int PROBE_TIMEOUT_MS = 5000;

// Fewer free descriptors than this after a failed step means they ran out:
// a library opens a few at a time (a socket, a locale file, a driver).
constexpr int DESCRIPTOR_HEADROOM = 8;

// A failed step left less memory than this: it is what ran out.
constexpr std::size_t MEMORY_HEADROOM = 32U << 20;

// Why an opened file cannot be one of the game's files; empty when it can.
std::string refusal(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if (status.st_size > MAX_FILE_BYTES) {
        return "the file is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
    }
    return {};
}

bool read_all(int file, std::size_t size, Bytes& bytes, std::string& reason)
{
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(file, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (n == 0) {
            break;  // shrank since fstat: keep what is there
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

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

// The X11 connection SDL has for the window, or nullptr on another window
// system (Wayland, where nothing here needs asking).
::Display* x11_display(SDL_Window* window, ::Window& xwindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    xwindow = info.info.x11.window;
    return info.info.x11.display;
}

bool property_is(::Display* display, ::Window xwindow, Atom property, Atom type,
                 const char* text)
{
    Atom got_type = None;
    int format = 0;
    unsigned long length = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const long want = static_cast<long>(std::strlen(text));
    const bool read = XGetWindowProperty(display, xwindow, property, 0, want / 4 + 1, False, type,
                                         &got_type, &format, &length, &after, &value) == Success;
    const bool same = read && got_type == type && format == 8 && after == 0 &&
                      length == static_cast<unsigned long>(want) &&
                      std::memcmp(value, text, length) == 0;
    if (value != nullptr) {
        XFree(value);
    }
    return same;
}

}  // namespace

bool open_standard_streams()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // The lowest free number is the closed stream's own.
        const int empty = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (empty != stream) {
            if (empty >= 0) {
                close(empty);
            }
            return false;
        }
    }
    return true;
}

std::string exhausted_resource()
{
    std::array<int, DESCRIPTOR_HEADROOM> spare{};
    int opened = 0;
    int denied = 0;
    for (int& file : spare) {
        file = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (file < 0) {
            denied = errno;
            break;
        }
        ++opened;
    }
    for (int i = 0; i < opened; ++i) {
        close(spare[static_cast<std::size_t>(i)]);
    }
    if (denied == EMFILE) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        return "out of file descriptors (at most " + std::to_string(limit.rlim_cur) +
               " may be open)";
    }
    if (denied == ENFILE) {
        return "the system is out of file descriptors";
    }
    void* room = std::malloc(MEMORY_HEADROOM);
    if (room == nullptr) {
        return "out of memory";
    }
    std::free(room);
    return {};
}

bool caption_shown(SDL_Window* window, const char* caption)
{
    ::Window xwindow = 0;
    ::Display* display = x11_display(window, xwindow);
    if (display == nullptr) {
        return true;
    }
    // The old name for window managers that read Latin-1, and the new one.
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    return utf8 != None && net_wm_name != None &&
           property_is(display, xwindow, XA_WM_NAME, XA_STRING, caption) &&
           property_is(display, xwindow, net_wm_name, utf8, caption);
}

bool space_key_down(SDL_Window* window)
{
    ::Window xwindow = 0;
    ::Display* display = x11_display(window, xwindow);
    if (display == nullptr) {
        return false;
    }
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return space != 0 && (keys[space / 8] & (1 << (space % 8))) != 0;
}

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

bool read_file(const char* path, Bytes& bytes, std::string& reason)
{
    // Non-blocking, so that a pipe of that name cannot stall the start-up;
    // for a regular file the flag changes nothing.
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = false;
    if (fstat(file, &status) != 0) {
        reason = std::strerror(errno);
    } else {
        reason = refusal(status);
        ok = reason.empty() &&
             read_all(file, static_cast<std::size_t>(status.st_size), bytes, reason);
    }
    close(file);
    return ok;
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

void report_startup_error(const std::string& message)
{
    std::fprintf(stderr, "skimwing: %s\n", message.c_str());
}

void run_frames(FrameFunction run_frame, void* game)
{
    run_paced_frames(run_frame, game);
}

}  // namespace skimwing
