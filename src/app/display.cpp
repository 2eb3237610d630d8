#include "display.hpp"

#include "game/settings.hpp"

#include <cstring>

namespace skimwing {

namespace {

// SDL quietly falls back to drivers that show nothing when no display can
// be reached; only a person who picked one of those on purpose gets it.
bool shows_nothing(const char* driver)
{
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// The window system SDL is about to talk to, for a message about it: the
// video driver where one is asked for, and the displays the environment
// names.
std::string display_system()
{
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string named =
        driver != nullptr ? std::string("the ") + driver + " video driver" : "video";
    std::string where;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const char* value = SDL_getenv(variable)) {
            where += (where.empty() ? " on " : " or ") + std::string(variable) + "=" + value;
        }
    }
    return named + where;
}

// Starts SDL's video and makes sure it reaches a real screen.
bool start_video(Display& display, std::string& error)
{
    // Some versions of SDL crash on a window system they cannot use (a
    // Wayland compositor that offers no seat): then the player still hears
    // which one failed.
    begin_crash_guard("cannot open the display: SDL crashed while starting " + display_system());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    display.sdl_started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr ||
        (shows_nothing(driver) && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr)) {
        error = "cannot open the display: no display was found (is DISPLAY set, and is the X "
                "server running?)";
        return false;
    }
    return true;
}

bool open_window(Display& display, std::string& error)
{
    // Created at the display's own bounds: without a window manager SDL's
    // full-screen flag alone leaves the X window at its requested size.
    // Hidden until the renderer is made: an OpenGL renderer (the accelerated
    // one, or the one behind a Wayland window's framebuffer) makes SDL
    // replace the window by one for OpenGL, and a Wayland compositor leaves
    // that replacement tiled rather than full-screen when it was already
    // shown.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        error = std::string("cannot read the display's size: ") + SDL_GetError();
        return false;
    }
    display.window = SDL_CreateWindow(CAPTION, bounds.x, bounds.y, bounds.w, bounds.h,
                                      game_window_flags() | SDL_WINDOW_HIDDEN);
    if (display.window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    // The game takes no mouse input, so the pointer would only sit on the
    // picture.
    if (SDL_ShowCursor(SDL_DISABLE) < 0) {
        error = std::string("cannot hide the mouse pointer: ") + SDL_GetError();
        return false;
    }
    return true;
}

// The renderer the probe pointed to, laid out on the game's picture.
bool make_renderer(Display& display, std::string& error)
{
    display.renderer = create_chosen_renderer(display.window, display.renderer_probe,
                                              display.renderer_path, error);
    if (display.renderer == nullptr) {
        return false;
    }
    SDL_ShowWindow(display.window);
    // Every coordinate stays one of the WIDTH x HEIGHT picture, letterboxed
    // where the screen's shape differs.
    if (SDL_RenderSetLogicalSize(display.renderer, WIDTH, HEIGHT) != 0) {
        error = std::string("cannot scale the picture to the screen: ") + SDL_GetError();
        return false;
    }
    // On the software renderer a screen of another size is served by painting
    // the picture offscreen and scaling it once per frame: scaling every
    // image as it is drawn costs nearly twice as much at 1920 x 1080.
    int w = 0;
    int h = 0;
    if (display.renderer_path != RendererPath::accelerated &&
        SDL_GetRendererOutputSize(display.renderer, &w, &h) == 0 && (w != WIDTH || h != HEIGHT)) {
        display.picture =
            make_offscreen_picture(display.renderer, SDL_GetWindowPixelFormat(display.window));
    }
    return true;
}

// Remembers what the window system says about the window, as it happens:
// a watch sees every event, whoever takes it from the queue.
int note_window_system(void* data, SDL_Event* event)
{
    Display& display = *static_cast<Display*>(data);
    switch (event->type) {
    case SDL_WINDOWEVENT:
        switch (event->window.event) {
        case SDL_WINDOWEVENT_MOVED:
            display.window_at = {event->window.data1, event->window.data2};
            display.window_in_doubt = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            display.window_in_doubt = true;
            display.bars_stale = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            display.bars_stale = true;
            break;
        default:
            break;
        }
        break;
    case SDL_DISPLAYEVENT:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        display.window_in_doubt = true;
        display.bars_stale = true;
        break;
    default:
        break;
    }
    return 0;
}

// A glance at the screen's size costs a round trip to the window system
// (and, on X11, three small allocations inside the X library): once a
// second when nothing says it changed.
constexpr int SCREEN_CHECK_FRAMES = FPS;
// A window manager that will not make the window full-screen is asked again
// a second later, and not after three times in vain.
constexpr Nanoseconds REFIT_PAUSE = 1'000'000'000;
constexpr int MAX_REFITS_IN_VAIN = 3;

// Makes the window cover the screen again: full-screen left and taken
// again, which a window manager that came after the window obeys, and the
// screen's own size and place for when there is none.
void refit_window(Display& display, const SDL_Rect& screen)
{
    SDL_SetWindowFullscreen(display.window, 0);
    SDL_SetWindowPosition(display.window, screen.x, screen.y);
    SDL_SetWindowSize(display.window, screen.w, screen.h);
    SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    display.window_at = {screen.x, screen.y};
    display.bars_stale = true;
}

void keep_covering_screen(Display& display)
{
    SDL_Rect screen;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(display.window, &w, &h);
    const Nanoseconds now = monotonic_now();
    if (read_screen_bounds(display.window, screen)) {
        const bool covers = display.window_at.x == screen.x && display.window_at.y == screen.y &&
                            w == screen.w && h == screen.h;
        if (covers) {
            display.refits_in_vain = 0;
        } else if (display.refits_in_vain < MAX_REFITS_IN_VAIN &&
                   now - display.last_refit >= REFIT_PAUSE) {
            ++display.refits_in_vain;
            display.last_refit = now;
            refit_window(display, screen);
        }
    }
    // A picture painted straight into a screen of its own size is scaled
    // image by image once the screen is of another size: paint it apart.
    int out_w = 0;
    int out_h = 0;
    if (display.picture == nullptr && display.renderer_path != RendererPath::accelerated &&
        SDL_GetRendererOutputSize(display.renderer, &out_w, &out_h) == 0 &&
        (out_w != WIDTH || out_h != HEIGHT)) {
        display.picture =
            make_offscreen_picture(display.renderer, SDL_GetWindowPixelFormat(display.window));
    }
}

// SDL sets the caption without saying whether it could, on the window the
// renderer may have replaced; out of descriptors, say, the window has none.
bool check_caption(const Display& display, std::string& error)
{
    if (!caption_shown(display.window, CAPTION)) {
        error = "cannot set the window's caption: the window system does not show it";
        return false;
    }
    return true;
}

}  // namespace

bool open_display(Display& display, std::string& error)
{
    // Asked first, and answered while SDL starts and the window opens.
    display.renderer_probe = start_renderer_probe();
    const bool opened = start_video(display, error) && open_window(display, error) &&
                        make_renderer(display, error) && check_caption(display, error);
    end_crash_guard();
    if (opened) {
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(0, &bounds);
        display.window_at = {bounds.x, bounds.y};
        SDL_AddEventWatch(note_window_system, &display);
    }
    return opened;
}

SDL_Texture* make_offscreen_picture(SDL_Renderer* screen, Uint32 format)
{
    SDL_Texture* picture =
        SDL_CreateTexture(screen, format, SDL_TEXTUREACCESS_TARGET, WIDTH, HEIGHT);
    if (picture != nullptr && (SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE) != 0 ||
                               SDL_SetRenderTarget(screen, picture) != 0)) {
        SDL_DestroyTexture(picture);
        picture = nullptr;
    }
    return picture;
}

void paint_bars(SDL_Renderer* screen)
{
    SDL_SetRenderDrawColor(screen, 0, 0, 0, 255);
    SDL_RenderClear(screen);
}

void present_frame(SDL_Renderer* screen, SDL_Texture* picture, bool bars)
{
    if (picture != nullptr) {
        SDL_SetRenderTarget(screen, nullptr);
        if (bars) {
            paint_bars(screen);
        }
        SDL_RenderCopy(screen, picture, nullptr, nullptr);
    }
    wait_to_present();
    SDL_RenderPresent(screen);
    if (picture != nullptr) {
        SDL_SetRenderTarget(screen, picture);
    }
}

void begin_frame(Display& display)
{
    reap_renderer_probe(display.renderer_probe);
    if (display.window_in_doubt || ++display.frames_since_screen_check >= SCREEN_CHECK_FRAMES) {
        display.window_in_doubt = false;
        display.frames_since_screen_check = 0;
        keep_covering_screen(display);
    }
    // A graphics processor's buffers hold nothing after a present: there the
    // bars are painted every frame.
    if (display.renderer_path == RendererPath::accelerated) {
        display.bars_stale = true;
    }
    paint_stale_bars(display);
}

void paint_stale_bars(Display& display)
{
    if (display.picture == nullptr && display.bars_stale) {
        paint_bars(display.renderer);
        display.bars_stale = false;
    }
}

void show_frame(Display& display)
{
    present_frame(display.renderer, display.picture, display.bars_stale);
    display.bars_stale = false;
}

void close_display(Display& display)
{
    SDL_DelEventWatch(note_window_system, &display);
    stop_renderer_probe(display.renderer_probe);
    if (display.picture != nullptr) {
        SDL_DestroyTexture(display.picture);
    }
    if (display.renderer != nullptr) {
        SDL_DestroyRenderer(display.renderer);
    }
    if (display.window != nullptr) {
        SDL_DestroyWindow(display.window);
    }
    if (display.sdl_started) {
        SDL_Quit();
    }
    display = Display{};
}

}  // namespace skimwing
