// The pictures of the game, each painted natively at the size it is used.
#pragma once

#include "raster.hpp"

namespace art {

constexpr int screen_width = 1000;
constexpr int screen_height = 550;
constexpr int bird_size = 50;
constexpr int column_width = 100;
constexpr int column_height = 370;
constexpr int column_designs = 3;

Canvas draw_background();

// The bird in its own 50 x 50 design space; `simple` drops the details that
// turn to noise at icon sizes.
void draw_bird(Canvas& canvas, const Frame& frame, bool simple);
Canvas draw_bird_image();

// design 0: red bottle crates, 1: steel kegs in a rack, 2: cans on trays.
Canvas draw_column(int design);

Canvas draw_icon(int size);

}  // namespace art
