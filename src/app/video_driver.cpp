#include "video_driver.hpp"

#include <SDL.h>

#include <cstring>

namespace skimwing {

namespace {

struct VideoDriver {
    const char* name;
    bool shows_nothing;
    bool has_framebuffer;
};

// X11 shows a window's pixels by shared memory or plain requests, GDI and
// the canvas by their own means. A table, kept as one.
// clang-format off
constexpr VideoDriver VIDEO_DRIVERS[] = {
    {"x11",        false, true},
    {"wayland",    false, false},
    {"windows",    false, true},
    {"emscripten", false, true},
    {"offscreen",  true,  true},
    {"dummy",      true,  true},
    {"evdev",      true,  false},
};
// clang-format on

const VideoDriver* known(const char* driver)
{
    if (driver == nullptr) {
        return nullptr;
    }
    for (const VideoDriver& listed : VIDEO_DRIVERS) {
        if (std::strcmp(listed.name, driver) == 0) {
            return &listed;
        }
    }
    return nullptr;
}

}  // namespace

bool video_driver_shows_nothing(const char* driver)
{
    const VideoDriver* listed = known(driver);
    return listed != nullptr && listed->shows_nothing;
}

bool video_driver_has_framebuffer(const char* driver)
{
    const VideoDriver* listed = known(driver);
    return listed != nullptr && listed->has_framebuffer;
}

bool start_video_with(int (*start)(std::uint32_t flags), std::uint32_t flags,
                      const std::string& hint, std::string& error)
{
    const bool driver_asked = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (start(flags) != 0) {
        // Where SDL had no window system of its own to try, the hint says
        // which ones the environment names.
        error =
            std::string("cannot open the display: ") + SDL_GetError() + (driver_asked ? "" : hint);
        return false;
    }
    // SDL quietly falls back to drivers that show nothing when no display
    // can be reached; only a person who picked one of those on purpose
    // gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (video_driver_shows_nothing(driver) && !driver_asked)) {
        error = "cannot open the display: no display was found" + hint;
        SDL_Quit();
        return false;
    }
    return true;
}

}  // namespace skimwing
