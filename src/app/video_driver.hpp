// SDL's video drivers as the game knows them by name
// (SDL_GetCurrentVideoDriver): one list, for every system, since each name
// is one window system's wherever it runs; and SDL's video started on them.
#pragma once

#include <cstdint>
#include <string>

namespace skimwing {

// SDL's video and events started for the screen's opening (what
// start_sdl_video does, window_system.hpp): `start(flags)`, SDL_Init or a
// system's own way to it, then a check that SDL reached a display that
// shows something, unless a driver was asked for. On failure returns false
// with the message, "cannot open the display: ...", and `hint` after it
// where no driver was asked for, with SDL stopped again.
bool start_video_with(int (*start)(std::uint32_t flags), std::uint32_t flags,
                      const std::string& hint, std::string& error);

// One of the drivers SDL falls back to where it reaches no display, which
// show nothing ("offscreen", "dummy", "evdev"). False for nullptr.
bool video_driver_shows_nothing(const char* driver);

// Whether the driver shows a window's pixels without any accelerated
// renderer, from a framebuffer of its own: X11's, Windows' GDI, the page's
// canvas, SDL's offscreen and dummy ones. The others (Wayland) have none:
// SDL makes one from a streaming texture of an accelerated renderer, the
// first it offers. False for nullptr and for a driver not in the list.
bool video_driver_has_framebuffer(const char* driver);

}  // namespace skimwing
