// The pictures of the game, each painted natively at the size it is used.
#pragma once

#include "raster.hpp"

namespace art {

constexpr int bird_size = 50;

// The bird in its own 50 x 50 design space; `simple` drops the details that
// turn to noise at icon sizes.
void draw_bird(Canvas& canvas, const Frame& frame, bool simple);
Canvas draw_bird_image();

}  // namespace art
