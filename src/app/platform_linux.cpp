// The platform on Linux: absolute deadlines on CLOCK_MONOTONIC, a
// full-screen window, and the renderer question asked by a child process,
// so the game never loads a software rasteriser it will not use. Files are
// read as on every POSIX system (read_file_posix.cpp).
#include "platform.hpp"

#include "pacing.hpp"
#include "renderer_choice.hpp"
#include "test_seam.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skimwing {

namespace {

// Long enough for a graphics driver's first start (shader caches and all),
// short enough that a hung driver does not stop the game from starting.
constexpr int PROBE_TIMEOUT_MS = 5000;
// The probe's child ends itself after this, whatever its driver is doing.
constexpr unsigned PROBE_LIFE_S = 10;

// Fewer free descriptors than this after a failed step means they ran out:
// a library opens a few at a time (a socket, a locale file, a driver).
constexpr int DESCRIPTOR_HEADROOM = 8;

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

// What the crash guard says, made before any crash: a handler may only write.
std::array<char, 512> crash_message{};
std::size_t crash_message_length = 0;
constexpr std::array<int, 5> CRASH_SIGNALS{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

extern "C" void report_crash(int signal_number)
{
    // The signal's number by hand: nothing here may allocate or lock.
    std::array<char, 16> digits{};
    std::size_t at = digits.size();
    for (unsigned n = static_cast<unsigned>(signal_number); at > 0; n /= 10) {
        digits[--at] = static_cast<char>('0' + n % 10);
        if (n < 10) {
            break;
        }
    }
    constexpr char SIGNAL[] = " (signal ";
    constexpr char END[] = ")\n";
    [[maybe_unused]] ssize_t written =
        write(STDERR_FILENO, crash_message.data(), crash_message_length);
    written = write(STDERR_FILENO, SIGNAL, sizeof SIGNAL - 1);
    written = write(STDERR_FILENO, digits.data() + at, digits.size() - at);
    written = write(STDERR_FILENO, END, sizeof END - 1);
    _exit(1);
}

void set_crash_handler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND;
    for (const int signal_number : CRASH_SIGNALS) {
        sigaction(signal_number, &action, nullptr);
    }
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

bool property_is(::Display* display, ::Window xwindow, Atom property, Atom type, const char* text)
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
    return memory_shortage();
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

RendererProbe start_renderer_probe()
{
    // A child of a process already connected to the window system would
    // share its connection and garble it: then there is no probe.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    if (!has_graphics_device()) {
        RendererProbe nothing;
        nothing.nothing_to_ask = true;
        return nothing;
    }
    std::array<int, 2> pipe_ends{};
    if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        return {};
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
        return {};
    }
    return {child, pipe_ends[0]};
}

GraphicsVerdict await_renderer_probe(RendererProbe& probe)
{
    if (probe.child < 0) {
        // Nothing was asked: either no device could run OpenGL on a graphics
        // processor, so OpenGL would be software, or a probe could not start.
        return probe.nothing_to_ask ? GraphicsVerdict::software_gl
                                    : GraphicsVerdict::no_acceleration;
    }
    char verdict = static_cast<char>(GraphicsVerdict::no_acceleration);
    if (probe.answer >= 0) {
        pollfd ready{probe.answer, POLLIN, 0};
        int polled;
        do {
            polled = poll(&ready, 1, PROBE_TIMEOUT_MS);
        } while (polled < 0 && errno == EINTR);
        // No byte: the child died first, of a signal perhaps; then no
        // accelerated renderer is to be had here.
        if (polled > 0 && read(probe.answer, &verdict, 1) != 1) {
            verdict = static_cast<char>(GraphicsVerdict::no_acceleration);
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

bool reap_renderer_probe(RendererProbe& probe)
{
    if (probe.child > 0 && waitpid(probe.child, nullptr, WNOHANG) != 0) {
        probe.child = -1;  // reaped, or not ours to reap any more
    }
    return probe.child < 0;
}

void stop_renderer_probe(RendererProbe& probe)
{
    if (probe.answer >= 0) {
        close(probe.answer);
    }
    probe.answer = -1;
    if (probe.child > 0) {
        // Harmless when it has already exited. It takes a moment to go:
        // reaped now if it is gone, else by a later frame, never waited for.
        kill(probe.child, SIGKILL);
        reap_renderer_probe(probe);
    }
}

std::uint32_t game_window_flags()
{
    return SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void report_startup_error(const std::string& message)
{
    std::fprintf(stderr, "skimwing: %s\n", message.c_str());
}

bool read_screen_bounds(SDL_Window* window, SDL_Rect& bounds)
{
    // On X11 SDL keeps the screen's size from its start (a change by
    // xrandr without a window manager goes unnoticed): ask the X server.
    // A Wayland compositor keeps a full-screen window on its output itself.
    ::Window xwindow = 0;
    ::Display* display = x11_display(window, xwindow);
    if (display == nullptr) {
        return false;
    }
    // With several monitors the root window spans them all, and the
    // window covers only its own: there SDL's bounds of that monitor.
    if (SDL_GetNumVideoDisplays() != 1) {
        const int index = SDL_GetWindowDisplayIndex(window);
        return index >= 0 && SDL_GetDisplayBounds(index, &bounds) == 0;
    }
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth) ==
        0) {
        return false;
    }
    bounds = {x, y, static_cast<int>(w), static_cast<int>(h)};
    return true;
}

void begin_crash_guard(const std::string& message)
{
    const int length =
        std::snprintf(crash_message.data(), crash_message.size(), "skimwing: %s", message.c_str());
    crash_message_length =
        std::min(static_cast<std::size_t>(std::max(length, 0)), crash_message.size() - 1);
    set_crash_handler(report_crash);
}

void end_crash_guard()
{
    set_crash_handler(SIG_DFL);
}

void wait_to_present()
{
    wait_for_earliest_present();
}

void run_frames(FrameFunction run_frame, void* game)
{
    // Wake on the moment, not up to the kernel's usual 50 us later: lateness
    // of every sleep would otherwise show in the one-second windows.
    prctl(PR_SET_TIMERSLACK, 1UL);
    run_paced_frames(run_frame, game);
}

}  // namespace skimwing
