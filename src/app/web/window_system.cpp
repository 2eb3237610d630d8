// The window system in a web page: the window is the page's canvas, which
// the page sizes to the browser's window; SDL follows its size. A browser
// tells a page about keys only through their events, and a canvas is drawn
// on without any accelerated renderer.
#include "window_system.hpp"

#include <emscripten.h>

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

// clang-format off
EM_JS(int, page_space_down, (), {
    return Module.spaceDown ? 1 : 0;
});
// clang-format on

// The page keeps it from the DOM's key events, which mark repeats
// (index.html): SDL's own page code lets go of every key when the page
// loses the focus, and takes the next repeat for a fresh press.
bool space_key_down(SDL_Window*)
{
    return page_space_down() != 0;
}

// The page sizes the canvas, and SDL hears of it.
bool read_screen_bounds(SDL_Window*, SDL_Rect&)
{
    return false;
}

// The page never closes the game: it goes with the page.
bool window_closes_with_process()
{
    return false;
}

}  // namespace skimwing
