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

// Starts SDL's video and makes sure it reaches a real screen.
bool start_video(Display& display, std::string& error)
{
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
                                      SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN);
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
    return start_video(display, error) && open_window(display, error) &&
           make_renderer(display, error) && check_caption(display, error);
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

void present_frame(SDL_Renderer* screen, SDL_Texture* picture)
{
    if (picture != nullptr) {
        SDL_SetRenderTarget(screen, nullptr);
        SDL_SetRenderDrawColor(screen, 0, 0, 0, 255);
        SDL_RenderClear(screen);  // the bars beside the picture
        SDL_RenderCopy(screen, picture, nullptr, nullptr);
    }
    SDL_RenderPresent(screen);
    if (picture != nullptr) {
        SDL_SetRenderTarget(screen, picture);
    }
}

void close_display(Display& display)
{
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
