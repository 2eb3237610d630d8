// Platform events turned into the rules' own input events.
#pragma once

#include "game/input.hpp"

#include <SDL.h>

namespace skimwing {

// The window system's close request (and SIGINT or SIGTERM, which SDL turns
// into the same event) is the quit request; a fresh key-down is a key press;
// auto-repeats of a held key and everything else are of no interest.
InputEvent to_input_event(const SDL_Event& event);

}  // namespace skimwing
