#include "screen.hpp"

#include "game/settings.hpp"
#include "window_system.hpp"

namespace skimwing {

namespace {

// SDL's own log lines go nowhere: the game writes nothing while it runs,
// and says why it stops in its own words (newer SDLs log a lost
// compositor, say, just before the game says so itself).
void drop_sdl_log(void*, int, SDL_LogPriority, const char*) {}

// Starts SDL's video as the system does (start_sdl_video), quietly.
bool start_video(Screen& screen, std::string& error)
{
    SDL_LogSetOutputFunction(drop_sdl_log, nullptr);
    screen.sdl_started = start_sdl_video(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error);
    return screen.sdl_started;
}

bool open_window(Screen& screen, std::string& error)
{
    // Created at the display's own bounds: without a window manager, SDL's
    // full-screen flag alone may leave the window at its requested size.
    // Hidden until the renderer is made: an OpenGL renderer (the accelerated
    // one, or the one behind a window framebuffer made of a texture) makes
    // SDL replace the window by one for OpenGL, and a compositor may leave
    // that replacement tiled rather than full-screen when it was already
    // shown.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        error = std::string("cannot read the display's size: ") + SDL_GetError();
        return false;
    }
    screen.window = SDL_CreateWindow(CAPTION, bounds.x, bounds.y, bounds.w, bounds.h,
                                     game_window_flags() | SDL_WINDOW_HIDDEN);
    if (screen.window == nullptr) {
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

// On the software renderer a screen of another size than the picture is
// served by painting the picture offscreen and scaling it once per frame:
// scaling every image as it is drawn costs nearly twice as much at 1920 x
// 1080. Once painted apart, it stays so.
void paint_apart_where_scaled(Screen& screen)
{
    int w = 0;
    int h = 0;
    if (screen.picture == nullptr && screen.renderer_path != RendererPath::accelerated &&
        SDL_GetRendererOutputSize(screen.renderer, &w, &h) == 0 && (w != WIDTH || h != HEIGHT)) {
        screen.picture = make_offscreen_picture(screen.renderer, picture_format(screen));
    }
}

// The renderer the probe pointed to, laid out on the game's picture.
bool make_renderer(Screen& screen, std::string& error)
{
    screen.renderer = create_chosen_renderer(screen.window, screen.renderer_probe,
                                             screen.renderer_path, screen.scaled, error);
    if (screen.renderer == nullptr) {
        return false;
    }
    SDL_ShowWindow(screen.window);
    // Every coordinate stays one of the WIDTH x HEIGHT picture, letterboxed
    // where the screen's shape differs.
    if (SDL_RenderSetLogicalSize(screen.renderer, WIDTH, HEIGHT) != 0) {
        error = std::string("cannot scale the picture to the screen: ") + SDL_GetError();
        return false;
    }
    paint_apart_where_scaled(screen);
    return true;
}

// Remembers what the window system says about the window, as it happens:
// a watch sees every event, whoever takes it from the queue.
int note_window_system(void* data, SDL_Event* event)
{
    Screen& screen = *static_cast<Screen*>(data);
    switch (event->type) {
    case SDL_WINDOWEVENT:
        switch (event->window.event) {
        case SDL_WINDOWEVENT_MOVED:
            screen.window_at = {event->window.data1, event->window.data2};
            screen.window_in_doubt = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            screen.window_in_doubt = true;
            screen.bars_stale = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            screen.bars_stale = true;
            break;
        default:
            break;
        }
        break;
    case SDL_DISPLAYEVENT:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        screen.window_in_doubt = true;
        screen.bars_stale = true;
        break;
    default:
        break;
    }
    return 0;
}

// A glance at the screen's size costs a round trip to the window system
// (and allocations inside its library, see read_screen_bounds): once a
// second when nothing says it changed.
constexpr int SCREEN_CHECK_FRAMES = FPS;
// A window manager that will not make the window full-screen is asked again
// a second later, and not after three times in vain.
constexpr Nanoseconds REFIT_PAUSE = 1'000'000'000;
constexpr int MAX_REFITS_IN_VAIN = 3;

// Makes the window cover the screen again: full-screen left and taken
// again, which a window manager that came after the window obeys, and the
// screen's own size and place for when there is none.
void refit_window(Screen& screen, const SDL_Rect& bounds)
{
    SDL_SetWindowFullscreen(screen.window, 0);
    SDL_SetWindowPosition(screen.window, bounds.x, bounds.y);
    SDL_SetWindowSize(screen.window, bounds.w, bounds.h);
    SDL_SetWindowFullscreen(screen.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    screen.window_at = {bounds.x, bounds.y};
    screen.bars_stale = true;
}

void keep_covering_screen(Screen& screen)
{
    SDL_Rect bounds;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen.window, &w, &h);
    const Nanoseconds now = monotonic_now();
    if (read_screen_bounds(screen.window, bounds)) {
        const bool covers = screen.window_at.x == bounds.x && screen.window_at.y == bounds.y &&
                            w == bounds.w && h == bounds.h;
        if (covers) {
            screen.refits_in_vain = 0;
        } else if (screen.refits_in_vain < MAX_REFITS_IN_VAIN &&
                   now - screen.last_refit >= REFIT_PAUSE) {
            ++screen.refits_in_vain;
            screen.last_refit = now;
            refit_window(screen, bounds);
        }
    }
    // A picture painted straight into a screen of its own size is scaled
    // image by image once the screen is of another size.
    paint_apart_where_scaled(screen);
}

// SDL sets the caption without saying whether it could, on the window the
// renderer may have replaced; out of descriptors, say, the window has none.
bool check_caption(const Screen& screen, std::string& error)
{
    if (!caption_shown(screen.window, CAPTION)) {
        error = "cannot set the window's caption: the window system does not show it";
        return false;
    }
    return true;
}

}  // namespace

Uint32 picture_format(const Screen& screen)
{
    return drawn_pixel_format(screen.window, screen.renderer_path, screen.scaled);
}

bool open_screen(Screen& screen, std::string& error)
{
    // Asked first, and answered while SDL starts and the window opens.
    screen.renderer_probe = start_renderer_probe();
    const bool opened = start_video(screen, error) && open_window(screen, error) &&
                        make_renderer(screen, error) && check_caption(screen, error);
    if (opened) {
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(0, &bounds);
        screen.window_at = {bounds.x, bounds.y};
        SDL_AddEventWatch(note_window_system, &screen);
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

namespace {

// Whether the picture, laid out by the logical size, covers the whole
// output of a software renderer (SDL gives the viewport in the picture's
// units). A graphics processor is left its clear: it costs little there,
// and a tiled one (a phone's) would otherwise load the last frame's pixels.
bool software_picture_covers_output(SDL_Renderer* screen)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(screen, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return false;
    }
    int out_w = 0;
    int out_h = 0;
    SDL_Rect view{};
    float scale_x = 1;
    float scale_y = 1;
    if (SDL_GetRendererOutputSize(screen, &out_w, &out_h) != 0) {
        return false;
    }
    SDL_RenderGetViewport(screen, &view);
    SDL_RenderGetScale(screen, &scale_x, &scale_y);
    return view.x <= 0 && view.y <= 0 && static_cast<float>(view.w) * scale_x >= out_w - 0.5F &&
           static_cast<float>(view.h) * scale_y >= out_h - 0.5F;
}

}  // namespace

void paint_bars(SDL_Renderer* screen)
{
    if (!software_picture_covers_output(screen)) {
        SDL_SetRenderDrawColor(screen, 0, 0, 0, 255);
        SDL_RenderClear(screen);
    }
}

void lay_picture(SDL_Renderer* screen, SDL_Texture* picture, bool bars)
{
    if (picture != nullptr) {
        SDL_SetRenderTarget(screen, nullptr);
        if (bars) {
            paint_bars(screen);
        }
        SDL_RenderCopy(screen, picture, nullptr, nullptr);
    }
}

void present_picture(SDL_Renderer* screen, SDL_Texture* picture)
{
    SDL_RenderPresent(screen);
    if (picture != nullptr) {
        SDL_SetRenderTarget(screen, picture);
    }
}

void paint_stale_bars(Screen& screen)
{
    if (screen.picture == nullptr && screen.scaled.pixels == nullptr && screen.bars_stale) {
        paint_bars(screen.renderer);
        screen.bars_stale = false;
    }
}

void begin_frame(Screen& screen)
{
    reap_renderer_probe(screen.renderer_probe);
    if (screen.window_in_doubt || ++screen.frames_since_screen_check >= SCREEN_CHECK_FRAMES) {
        screen.window_in_doubt = false;
        screen.frames_since_screen_check = 0;
        keep_covering_screen(screen);
    }
    // A graphics processor's buffers hold nothing after a present: there the
    // bars are painted every frame.
    if (screen.renderer_path == RendererPath::accelerated) {
        screen.bars_stale = true;
    }
    paint_stale_bars(screen);
}

void finish_frame(Screen& screen)
{
    if (screen.scaled.pixels != nullptr) {
        lay_scaled(screen.scaled, screen.bars_stale);
    } else {
        lay_picture(screen.renderer, screen.picture, screen.bars_stale);
    }
}

void present_screen(Screen& screen)
{
    if (screen.scaled.pixels != nullptr) {
        present_scaled(screen.renderer, screen.scaled, screen.bars_stale);
    } else {
        present_picture(screen.renderer, screen.picture);
    }
    screen.bars_stale = false;
}

void free_renderer(Screen& screen)
{
    if (screen.picture != nullptr) {
        SDL_DestroyTexture(screen.picture);
        screen.picture = nullptr;
    }
    if (screen.renderer != nullptr) {
        SDL_DestroyRenderer(screen.renderer);
        screen.renderer = nullptr;
    }
}

void close_screen(Screen& screen)
{
    SDL_DelEventWatch(note_window_system, &screen);
    stop_renderer_probe(screen.renderer_probe);
    free_renderer(screen);
    free_scaled_surface(screen.scaled);
    if (!window_closes_with_process()) {
        if (screen.window != nullptr) {
            SDL_DestroyWindow(screen.window);
        }
        if (screen.sdl_started) {
            SDL_Quit();
        }
    }
    screen = Screen{};
}

}  // namespace skimwing
