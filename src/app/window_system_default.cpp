// What the window systems of Windows and of a page agree on: SDL's video
// starts as SDL starts it, with nothing a player could be told to check
// beyond SDL's own words, and there is no connection SDL could lose and
// report as a quit.
#include "window_system.hpp"

#include "video_driver.hpp"

namespace skimwing {

namespace {

int start_sdl(std::uint32_t flags)
{
    return SDL_Init(flags);
}

}  // namespace

bool start_sdl_video(std::uint32_t flags, std::string& error)
{
    return start_video_with(start_sdl, flags, {}, error);
}

std::string lost_connection(SDL_Window*)
{
    return {};
}

}  // namespace skimwing
