// One frame of the game, the same on every system; run_frames (frames.hpp)
// calls its steps once per frame and paces the frames.
#pragma once

#include "assets.hpp"
#include "draw.hpp"
#include "events.hpp"
#include "game/world.hpp"
#include "screen.hpp"

namespace skimwing {

// Everything the main program owns for the whole run.
struct Game {
    Screen screen;
    Assets assets;
    GameState state;
    ScoreLines lines;
    EventFilter filter;
};

// A frame is two steps, which the system's frame driver (run_frames,
// frames.hpp) calls in turn, waiting before each as its pacing says.
//
// compose_frame: every pending event goes to the rules in order of
// arrival and the world advances (step_frame), then draw_frame paints the
// picture and it is laid on the screen, ready to show. Returns whether the
// game goes on: a quit request among the events still lets this frame be
// composed and presented.
bool compose_frame(Game& game);

// present_frame: shows what compose_frame (or compose_still_frame) laid on
// the screen.
void present_frame(Game& game);

// Where the system holds the frames (a page nobody looks at), the world is
// not stepped; but when the window lost its picture meanwhile (the window
// system said so), it is painted again as it stands. Returns whether it
// was, and a present_frame is due.
bool compose_still_frame(Game& game);

// Frees what the renderer holds and then the renderer: the text lines, the
// images, the picture and the renderer itself, in that order. Safe on a
// game without them. Used at shutdown before close_screen, where the page
// lost its WebGL context before the renderer is made anew, and by the
// tests' offscreen screen.
void free_drawing(Game& game);

}  // namespace skimwing
