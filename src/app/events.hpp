// Platform events turned into the rules' own input events.
#pragma once

#include "game/input.hpp"

#include <SDL.h>

#include <atomic>
#include <string>

namespace skimwing {

// What stands between the window system and SDL's queue, which holds 65,535
// events and drops whatever comes after, a quit as readily as a mouse
// motion. Only what the game uses gets in: fresh key presses and the
// window's own events. The quit request never waits in the queue at all.
struct EventFilter {
    std::atomic<bool> quit_requested{false};  // the close request, SIGINT or SIGTERM
    // Why the game ends when the quit was not the player's: the window
    // system's connection is lost (see lost_connection). Empty otherwise.
    std::string failure;
    // Space was down when the window got the focus back: its next key-down
    // is SDL's, not the player's.
    bool space_held_on_return = false;
    SDL_Window* window = nullptr;
};

// Puts the filter in front of SDL's queue once the window is open, and turns
// off SDL's capture of the mouse, which costs a round trip to the window
// system for every click although the game never reads the mouse. `filter`
// must outlive SDL's events.
void open_event_filter(EventFilter& filter, SDL_Window* window);

// Called once a frame, before its events are fetched. A Space let go after
// the focus came back, before SDL made up its key-down, sends no key-up
// (SDL had let go of it already), so while one is held from then the
// keyboard itself is asked.
void check_space_still_held(EventFilter& filter);

// Whether a quit request passed the filter since the last call.
bool take_quit_request(EventFilter& filter);

// The window system's close request (and SIGINT or SIGTERM, which SDL turns
// into the same event) is the quit request; a fresh key-down is a key press;
// auto-repeats of a held key and everything else are of no interest. With
// the filter open neither a quit nor an auto-repeat reaches the queue.
InputEvent to_input_event(const SDL_Event& event);

}  // namespace skimwing
