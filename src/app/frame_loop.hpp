// One pass of the main loop, which is one frame of the game, the same on
// every system; each system's run_frames (platform.hpp) calls it and paces.
#pragma once

#include "assets.hpp"
#include "display.hpp"
#include "draw.hpp"
#include "events.hpp"
#include "game/world.hpp"

namespace skimwing {

// Everything the main program owns for the whole run.
struct Game {
    Display display;
    Assets assets;
    GameState state;
    ScoreLines lines;
    EventGate gate;
};

// Runs one frame, in this order: every pending event goes to the rules in
// order of arrival and the world advances (step_frame), draw_frame paints
// the picture and present_frame shows it. Returns whether the game goes on:
// a quit request among the events still lets this frame finish.
bool run_frame(Game& game);

// Paints and shows the world as it is, without a step: what run_frame
// shows, and what a page holding the game shows again after a resize.
void paint_frame(Game& game);

}  // namespace skimwing
