// What the window system answers that SDL does not tell, does not keep up
// to date, or gets wrong: the game's window flags, whether its caption is
// shown, whether Space is held, the screen's size now, whether the video
// driver has a framebuffer of its own, and how to start SDL's video and
// word its failure there. The screen (screen.cpp), the events (events.cpp)
// and the renderer's choice (renderer_choice.cpp) ask these, and name no
// window system themselves. One implementation file per system, which
// answers for every window system of its own at run time, and a shared
// default for what the systems without such quirks agree on; chosen in
// CMakeLists.txt.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace skimwing {

// The SDL window flags of the game's one window, which covers the screen:
// full-screen on a desktop; elsewhere whatever makes the window follow the
// screen it is given. Asked by the screen's opening.
std::uint32_t game_window_flags();

// SDL_Init(flags) for the screen's opening, its result SDL_Init's, when no
// video driver is asked for: where the environment cannot reach one of
// the window systems SDL would try, that one is left out of SDL's choice, so
// that its library does not print a complaint of its own before the game's
// message. A window system the environment can reach is offered as SDL
// offers it.
int start_sdl_video(std::uint32_t flags);

// For the message of a failed start: where the environment says the window
// system is (" on NAME=VALUE ..."), or empty. Reads the environment only.
std::string window_system_address();

// For the message when SDL found no screen to show anything on: a hint,
// "(...)" with a leading space, at what the player may check, naming the
// window systems that were tried, or empty.
std::string missing_screen_hint();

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
// event filter.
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

// Whether SDL's video driver `driver` (SDL_GetCurrentVideoDriver) shows a
// window's pixels without any accelerated renderer, from a framebuffer of
// its own. Asked by the renderer's choice before it makes the software
// renderer.
bool video_driver_has_framebuffer(const char* driver);

// Does, once the window is open and before the frames, what SDL would
// otherwise do at the first key press and which reads a file then; the game
// reads no file once it runs. A failure is of no consequence. Called by main.
void preload_key_text_converter();

}  // namespace skimwing
