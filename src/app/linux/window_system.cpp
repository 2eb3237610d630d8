// The window system on Linux, X11 or Wayland (native, or X11 through
// XWayland), told apart at run time by what SDL connected to. On X11 the X
// server is asked directly for what SDL does not tell or keep up to date:
// the caption shown, whether Space is held, the screen's size. A Wayland
// compositor keeps a full-screen window on its output itself and tells a
// client nothing of the keyboard while it has no focus, so there nothing is
// asked.
//
// More quirks are handled here, as SDL starts (start_sdl_video). Without
// a window manager, SDL's full-screen flag alone leaves the X window at its
// requested size (hence the window is made at the screen's bounds, and
// refitted when the screen changes). libwayland prints a line of its own
// when it is asked to connect where it cannot ("error: XDG_RUNTIME_DIR is
// invalid or not set in the environment."), before any message of the
// game: SDL is not offered the Wayland driver there. A lost X server ends
// the game in its own words, and a crash inside SDL's start too. And what
// SDL and Mesa would otherwise read or decide later is settled before the
// window opens: the key text converter, the rasteriser's threads.
#include "window_system.hpp"

#include "crash_guard.hpp"
#include "renderer_choice.hpp"
#include "video_driver.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client-protocol.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace skimwing {

namespace {

// The name of an atom the game leaves on its X server once, the first time
// it asks it anything, "_SKIMWING_PID_NANOSECONDS": atoms last as long as the
// server, so a server that knows it is the one the game spoke to, not
// another that has since taken the same display number.
char x_server_mark[64] = "";

void mark_x_server(Display* display)
{
    if (x_server_mark[0] != '\0') {
        return;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::snprintf(x_server_mark, sizeof x_server_mark, "_SKIMWING_%ld_%lld",
                  static_cast<long>(getpid()),
                  static_cast<long long>(std::chrono::nanoseconds(now).count()));
    XInternAtom(display, x_server_mark, False);
}

// The X11 connection SDL has for the window, or nullptr on another window
// system (Wayland, where nothing here needs asking).
Display* x11_display(SDL_Window* window, Window& xwindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    xwindow = info.info.x11.window;
    mark_x_server(info.info.x11.display);
    return info.info.x11.display;
}

bool property_is(Display* display, Window xwindow, Atom property, Atom type, const char* text)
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

// Whether libwayland could even try to connect: to the socket it is handed
// (WAYLAND_SOCKET), to an absolute path (WAYLAND_DISPLAY), or to a name in
// the runtime folder, which must then be an absolute path. Elsewhere it
// fails with its own line on the standard error.
bool wayland_reachable()
{
    const char* socket = std::getenv("WAYLAND_SOCKET");
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return socket != nullptr || (name != nullptr && name[0] == '/') ||
           (runtime != nullptr && runtime[0] == '/');
}

// How long a server that still takes a connection is watched before the
// game believes it stays: a second, asked every tenth of one.
constexpr int X_SERVER_STAYS_ATTEMPTS = 11;
constexpr std::chrono::milliseconds X_SERVER_STAYS_STEP{100};

// Whether the X server the game spoke to, on display `name`, still takes
// new connections, and goes on taking them for a while: a server that is
// going away (Xwayland when its compositor has died) may still take one just
// after it dropped the game's, and another server may take the display's
// number as soon as it is free (x_server_mark tells them apart). Asked over
// XCB, which says nothing of its own: Xlib prints a refusing server's reason
// ("Authorization required, ...") on the standard error.
bool x_server_stays(const char* name)
{
    if (x_server_mark[0] == '\0') {
        return false;
    }
    const auto mark_length = static_cast<std::uint16_t>(std::strlen(x_server_mark));
    for (int attempt = 0; attempt < X_SERVER_STAYS_ATTEMPTS; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(X_SERVER_STAYS_STEP);
        }
        xcb_connection_t* again = xcb_connect(name, nullptr);
        bool same = false;
        if (xcb_connection_has_error(again) == 0) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                again, xcb_intern_atom(again, 1, mark_length, x_server_mark), nullptr);
            same = reply != nullptr && reply->atom != XCB_ATOM_NONE;
            std::free(reply);
        }
        xcb_disconnect(again);
        if (!same) {
            return false;
        }
    }
    return true;
}

// Xlib ends the process when its connection breaks, with a line of its own
// ("XIO: fatal IO error 11 (Resource temporarily unavailable) on X server
// ..."); the game says it in its own words, as on Wayland, and ends with
// Xlib's status. The X server also closes a connection at another
// program's request (a window manager's kill, xkill: XKillClient), and
// then still takes new ones. Set before SDL connects: the renderer probe,
// forked earlier, keeps Xlib's.
int lost_x_server(Display* display)
{
    const char* name = DisplayString(display);
    if (x_server_stays(name)) {
        std::fprintf(stderr,
                     "skimwing: the X server on DISPLAY=%s closed the game's connection: another "
                     "program killed its window\n",
                     name);
    } else {
        std::fprintf(stderr, "skimwing: lost the connection to the X server on DISPLAY=%s\n", name);
    }
    std::exit(1);
}

// Xlib's own handler of a failed request, which prints the request and ends
// the process.
XErrorHandler xlib_failed_request = nullptr;

// Once another program has destroyed the game's window (XDestroyWindow, as
// xdotool windowclose does), the next request about it fails, with
// BadWindow (a question about the window) or BadDrawable (a picture shown
// in it), which would end the game with Xlib's report of the request. The
// windows and pictures the game's requests name are its own, so the game
// cannot go on, and says so in its own words, with Xlib's status; any other
// failure stays Xlib's to report. (SDL's own handler, set as it connects,
// puts the screen's mode back first and then calls this one; where SDL
// expects a request to fail, it sets a handler of its own for that request.)
int failed_request(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        std::fprintf(stderr,
                     "skimwing: another program destroyed the game's window on DISPLAY=%s\n",
                     DisplayString(display));
        std::exit(1);
    }
    return xlib_failed_request != nullptr ? xlib_failed_request(display, error) : 0;
}

void note_answer(void* answered, wl_callback* callback, std::uint32_t)
{
    *static_cast<bool*>(answered) = true;
    wl_callback_destroy(callback);
}

constexpr wl_callback_listener ANSWER_LISTENER = {note_answer};

// How long a compositor that is still there may take to answer, before the
// quit is taken for the player's anyway.
constexpr int ANSWER_WAIT_MS = 1000;

// The connection's error, once the compositor has been asked to answer: the
// quit may come as the compositor goes while libwayland holds no error yet
// (under SDL 3's sdl2-compat about one compositor shutdown in ten did so),
// so a compositor that is still there must answer a round trip. It is made
// on a queue of the game's own, so that none of SDL's events are handled
// here, and waits at most ANSWER_WAIT_MS.
int compositor_error(wl_display* display)
{
    if (wl_display_get_error(display) != 0) {
        return wl_display_get_error(display);
    }
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (queue == nullptr || wrapper == nullptr) {
        if (wrapper != nullptr) {
            wl_proxy_wrapper_destroy(wrapper);
        }
        if (queue != nullptr) {
            wl_event_queue_destroy(queue);
        }
        return 0;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    bool answered = false;
    wl_callback* callback = wl_display_sync(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    if (callback != nullptr) {
        wl_callback_add_listener(callback, &ANSWER_LISTENER, &answered);
    }
    int error = 0;
    const Uint64 deadline = SDL_GetTicks64() + ANSWER_WAIT_MS;
    while (callback != nullptr && !answered && error == 0 && wl_display_get_error(display) == 0) {
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            wl_display_dispatch_queue_pending(display, queue);
            continue;
        }
        const Uint64 now = SDL_GetTicks64();
        if (wl_display_flush(display) < 0 && errno == EPIPE) {
            error = EPIPE;
        }
        pollfd connection = {wl_display_get_fd(display), POLLIN, 0};
        if (error != 0 || now >= deadline ||
            poll(&connection, 1, static_cast<int>(deadline - now)) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        // A socket closed by the other end reads as nothing, which older
        // libwaylands do not take for an error.
        if (wl_display_read_events(display) == 0 &&
            (connection.revents & (POLLHUP | POLLERR)) != 0) {
            error = EPIPE;
        }
        wl_display_dispatch_queue_pending(display, queue);
    }
    if (error == 0) {
        error = wl_display_get_error(display);
    }
    if (!answered && callback != nullptr) {
        wl_callback_destroy(callback);
    }
    wl_event_queue_destroy(queue);
    return error;
}

}  // namespace

std::uint32_t game_window_flags()
{
    return SDL_WINDOW_FULLSCREEN_DESKTOP;
}

namespace {

// What SDL would start without a video driver asked for, less Wayland
// where libwayland could not even try to connect.
int start_reachable_video(std::uint32_t flags)
{
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr || wayland_reachable()) {
        return SDL_Init(flags);
    }
    // Every driver SDL has, in SDL's own order, but Wayland's; asked for
    // this start only, so that nothing after it sees a driver asked for.
    std::string others;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver != nullptr && std::strcmp(driver, "wayland") != 0) {
            others += (others.empty() ? "" : ",") + std::string(driver);
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
    const int started = SDL_Init(flags);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

std::string window_system_address()
{
    std::string where;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const char* value = SDL_getenv(variable)) {
            where += (where.empty() ? " on " : " or ") + std::string(variable) + "=" + value;
        }
    }
    return where;
}

std::string missing_screen_hint()
{
    // The window systems SDL tried, as the environment names them: Wayland
    // where libwayland could try (see start_sdl_video).
    std::string tried;
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* x11 = SDL_getenv("DISPLAY");
    if (wayland != nullptr && wayland[0] != '\0' && wayland_reachable()) {
        tried = std::string("the Wayland compositor on WAYLAND_DISPLAY=") + wayland;
    }
    if (x11 != nullptr && x11[0] != '\0') {
        tried += (tried.empty() ? "" : " or ") + std::string("the X server on DISPLAY=") + x11;
    }
    if (tried.empty()) {
        return " (neither WAYLAND_DISPLAY nor DISPLAY names a window system to try)";
    }
    return " (is " + tried + " running?)";
}

// On X11, SDL turns the text of every key press from Latin-1 into UTF-8
// through the C library's iconv, which reads its Latin-1 converter from
// disk on first use: done once here, so the game reads no file once it
// runs. A failure only means no converter is there, which the game can do
// without, since it reads no key text.
void preload_key_text_converter()
{
    SDL_free(SDL_iconv_string("UTF-8", "ISO-8859-1", " ", 2));
}

// Not a setting of the game's: Mesa's llvmpipe rasteriser reads its raster
// thread count (LP_NUM_THREADS) from the environment, inside
// SDL_CreateWindow, when the window gets its OpenGL surface. It matters
// where the video driver has no framebuffer of its own (Wayland), whose
// window the rasteriser scales the picture onto (ScaledSurface,
// renderer_choice.hpp). By default it starts a raster thread per
// processor, and handing each frame's one small texture round all of them
// costs more than scaling it; a player's own value stays (overwrite 0).
void size_software_rasteriser()
{
    SDL_Rect screen;
    if (video_driver_has_framebuffer(SDL_GetCurrentVideoDriver()) ||
        SDL_GetDisplayBounds(0, &screen) != 0) {
        return;
    }
    const std::string threads =
        std::to_string(raster_threads_for(screen.w, screen.h, SDL_GetCPUCount()));
    SDL_setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

}  // namespace

bool start_sdl_video(std::uint32_t flags, std::string& error)
{
    XSetIOErrorHandler(lost_x_server);
    xlib_failed_request = XSetErrorHandler(failed_request);
    // Some versions of SDL crash on a window system they cannot use: then
    // the player still hears which one failed.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    begin_crash_guard("cannot open the display: SDL crashed while starting " +
                      (driver != nullptr ? std::string("the ") + driver + " video driver"
                                         : std::string("video")) +
                      window_system_address());
    const bool started =
        start_video_with(start_reachable_video, flags, missing_screen_hint(), error);
    end_crash_guard();
    if (started) {
        preload_key_text_converter();
        size_software_rasteriser();
    }
    return started;
}

bool caption_shown(SDL_Window* window, const char* caption)
{
    Window xwindow = 0;
    Display* display = x11_display(window, xwindow);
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
    Window xwindow = 0;
    Display* display = x11_display(window, xwindow);
    if (display == nullptr) {
        return false;
    }
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return space != 0 && (keys[space / 8] & (1 << (space % 8))) != 0;
}

std::string lost_connection(SDL_Window* window)
{
    // On Wayland SDL turns a broken connection (the compositor gone) into a
    // quit event; libwayland keeps the error, though not always by then
    // (see compositor_error). A lost X server never comes here: Xlib ends
    // the game itself, in lost_x_server.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return {};
    }
    const int error = compositor_error(info.info.wl.display);
    if (error == 0) {
        return {};
    }
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    return std::string("lost the connection to the Wayland compositor on WAYLAND_DISPLAY=") +
           (name != nullptr ? name : "wayland-0") + ": " + std::strerror(error);
}

bool read_screen_bounds(SDL_Window* window, SDL_Rect& bounds)
{
    // On X11 SDL keeps the screen's size from its start (a change by
    // xrandr without a window manager goes unnoticed): ask the X server.
    // Each such question costs three small allocations inside Xlib.
    Window xwindow = 0;
    Display* display = x11_display(window, xwindow);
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

bool window_closes_with_process()
{
    return false;
}

}  // namespace skimwing
