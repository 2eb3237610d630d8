// One pass of the main loop, which is one frame of the game.
#pragma once

#include "assets.hpp"
#include "display.hpp"
#include "draw.hpp"
#include "game/world.hpp"
#include "pacing.hpp"

namespace skimwing {

// Runs one frame, in this order: every pending event goes to handle_event
// in order of arrival, update_frame advances the world, draw_frame paints
// the picture, present_frame shows it, and the call sleeps until the next
// frame may start. Called by main while `state.running` holds; a quit
// request among the events still lets this frame finish.
void run_frame(const Display& display, GameState& state, const Assets& assets,
               ScoreLines& lines, FramePacer& clock);

}  // namespace skimwing
