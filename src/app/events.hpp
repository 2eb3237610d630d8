// Platform events turned into the rules' own input events.
#pragma once

#include "game/input.hpp"

#include <SDL.h>

namespace skimwing {

// The window system's close request (and SIGINT or SIGTERM, which SDL turns
// into the same event) is the quit request; a fresh key-down is a key press;
// auto-repeats of a held key and everything else are of no interest.
InputEvent to_input_event(const SDL_Event& event);

// On X11, SDL turns the text of every key press from Latin-1 into UTF-8
// through the C library's iconv, which reads its Latin-1 converter from disk
// on first use. Called once at start-up, this does that first conversion, so
// the game reads no file once it runs. A failure only means no converter is
// there, which the game can do without, since it reads no key text.
void preload_key_text_converter();

}  // namespace skimwing
