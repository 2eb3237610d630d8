// Internal to the drawing: only draw.cpp and the picture tests' fixture
// (tests/render/picture.hpp) include this, so that the tests can look at the
// picture with the collision outlines on and off in one build. The game
// draws through draw_frame.
#pragma once

#include "draw.hpp"

namespace skimwing {

// draw_frame with the outline switch as a parameter rather than the build's
// show_hitboxes.
void draw_scene(SDL_Renderer* screen, const GameState& state, const Assets& assets,
                ScoreLines& lines, bool outline_hitboxes);

}  // namespace skimwing
