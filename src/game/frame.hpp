// One frame of the game: flap and gravity, the stream of columns, crashes
// and scoring.
#pragma once

#include "world.hpp"

namespace skimwing {

// Advances the world by one frame. Called by the main loop exactly once per
// frame, after every event of that frame and before the frame is drawn.
// Does nothing unless a game is being played, so the idle and over phases
// stand still however many frames pass.
void update_frame(GameState& state);

}  // namespace skimwing
