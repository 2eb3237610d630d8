// The window system in a web page: the window is the page's canvas, which
// the page sizes to the browser's window; SDL follows its size. A browser
// tells a page about keys only through their events, and a canvas is drawn
// on without any accelerated renderer.
#include "window_system.hpp"

#include <cstring>

namespace skimwing {

std::uint32_t game_window_flags()
{
    // Not SDL's full-screen: in a page that asks the browser to take the
    // whole screen at the next key press.
    return SDL_WINDOW_RESIZABLE;
}

// SDL puts the caption in the page's title, which cannot refuse it.
bool caption_shown(SDL_Window*, const char*)
{
    return true;
}

bool space_key_down(SDL_Window*)
{
    return false;
}

bool video_driver_has_framebuffer(const char* driver)
{
    return driver != nullptr && std::strcmp(driver, "emscripten") == 0;
}

}  // namespace skimwing
