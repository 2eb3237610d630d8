// One frame of the game, the same on every system; run_frames (frames.hpp)
// calls it once per frame and paces the frames.
#pragma once

#include "assets.hpp"
#include "clock.hpp"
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

// Runs one frame, in this order: every pending event goes to the rules in
// order of arrival and the world advances (step_frame), draw_frame paints
// the picture and present_frame shows it, not before `present_from` (see
// FrameFunction, frames.hpp). Returns whether the game goes on: a quit
// request among the events still lets this frame finish.
bool run_frame(Game& game, Nanoseconds present_from);

// Paints and shows the world as it is, without a step: what run_frame
// shows, and what is shown again where the system held the frames and the
// window lost the picture meanwhile (see web/frames.cpp).
void paint_frame(Game& game, Nanoseconds present_from);

}  // namespace skimwing
