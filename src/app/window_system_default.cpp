// What the window systems of Windows and of a page agree on: SDL's video
// starts as SDL starts it, there is no environment naming where the window
// system is nor anything a player could set for it, and SDL reads no file
// at the first key press. Neither has a connection SDL could lose
// and report as a quit.
#include "window_system.hpp"

namespace skimwing {

int start_sdl_video(std::uint32_t flags)
{
    return SDL_Init(flags);
}

std::string window_system_address()
{
    return {};
}

std::string missing_screen_hint()
{
    return {};
}

std::string lost_connection(SDL_Window*)
{
    return {};
}

void preload_key_text_converter() {}

}  // namespace skimwing
