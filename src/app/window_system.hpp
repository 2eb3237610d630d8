// What the window system answers that SDL does not tell, does not keep up
// to date, or gets wrong, and how SDL's video starts on it: the game's
// window flags, SDL's start, whether the caption is shown, whether Space is
// held, why a quit came, the screen's size now, and whether the window is
// left for the process's end. The screen (screen.cpp) and the events
// (events.cpp) ask these, and name no window system themselves. One
// implementation file per system, which answers for every window system of
// its own at run time; where Windows and the page agree (SDL's start as SDL
// does it, no connection to lose), they share window_system_default.cpp.
// Chosen in CMakeLists.txt.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace skimwing {

// The SDL window flags of the game's one window, which covers the screen:
// full-screen on a desktop; elsewhere whatever makes the window follow the
// screen it is given. Asked by the screen's opening.
std::uint32_t game_window_flags();

// Starts SDL's video and events (SDL_Init(flags)) for the screen's opening,
// as the system needs them started, through start_video_with
// (video_driver.hpp), which makes sure SDL reached a display that shows
// something. On failure returns false with the message, naming what the
// player may check where the system can tell; SDL is then stopped. What
// the system must settle before SDL starts, or before the window opens,
// is done here too. Called once, by the screen's opening, with no window
// yet.
bool start_sdl_video(std::uint32_t flags, std::string& error);

// Whether the window system shows `caption` as the window's title. SDL sets
// the title without saying whether it could; true where the system cannot
// be asked. Asked once, by the screen's opening.
bool caption_shown(SDL_Window* window, const char* caption);

// Whether the Space key is down on the keyboard right now, as the window
// system sees it; false when it cannot be asked. Asked by the event filter
// when the game's window gets the focus back, once a frame while a key
// held then is not known to be let go, and at the first Space key-down
// after: SDL has let go of every key when the focus went away, so a key
// held all along comes back to it as a fresh press. Where only the key
// events tell (a page), during a key-down of Space it answers whether that
// key-down is a repeat of one held before.
bool space_key_down(SDL_Window* window);

// When SDL's quit event arrives: a message naming the window system's
// connection ("lost the connection to ...") when that connection is broken,
// which SDL also reports as a quit; empty when the connection holds, and
// the quit is the player's (a close request, SIGTERM). Asked once, by the
// event filter, as the quit arrives: only there is the quit told apart.
// Only Linux's window systems have a connection to lose; the others answer
// empty.
std::string lost_connection(SDL_Window* window);

// The screen's place and size as the window system has them now (which
// SDL may not have noticed), for the screen `window` is on. False when they
// cannot be read, or where the window system itself keeps a full-screen
// window covering the screen. Asked by the screen about once a second and
// when the window system moved something; may cost a round trip to it.
bool read_screen_bounds(SDL_Window* window, SDL_Rect& bounds);

// Whether the game leaves its window, and SDL's video with it, for the end
// of the process to take away, rather than closing them itself: where
// closing them makes the player wait. Asked by close_screen, after the
// renderer is gone.
bool window_closes_with_process();

}  // namespace skimwing
