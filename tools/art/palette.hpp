// The one palette that every picture of the game draws from.
#pragma once

#include "raster.hpp"

namespace art::palette {

// Outlines everywhere: a dark plum rather than black, so the art stays
// softer than the black score text drawn over it.
constexpr Rgba ink = hex(0x2a1f33);

constexpr Rgba sky_top = hex(0x7cc8ee);
constexpr Rgba sky_middle = hex(0xaedff3);
constexpr Rgba sky_horizon = hex(0xe6f6f0);
constexpr Rgba sun = hex(0xfff4c8);
constexpr Rgba cloud = hex(0xffffff);
constexpr Rgba cloud_shade = hex(0xdcebf6);
constexpr Rgba cloud_edge = hex(0xb4d4ea);
constexpr Rgba city_far = hex(0xcfe3ea);
constexpr Rgba city_near = hex(0xb6d0de);
constexpr Rgba city_window = hex(0xdceaf0);
constexpr Rgba hill_far = hex(0xb0dbb0);
constexpr Rgba hill_far_edge = hex(0x93c79a);
constexpr Rgba hill_near = hex(0x86c775);
constexpr Rgba hill_near_edge = hex(0x5e9f58);
constexpr Rgba tree = hex(0x66ad5e);
constexpr Rgba tree_shade = hex(0x4f9150);

constexpr Rgba bird_body = hex(0xffc93f);
constexpr Rgba bird_light = hex(0xffe487);
constexpr Rgba bird_shade = hex(0xf29d2b);
constexpr Rgba bird_belly = hex(0xfff2cc);
constexpr Rgba bird_cheek = hex(0xff8f80, 0.7f);
constexpr Rgba beak = hex(0xff7a3a);
constexpr Rgba beak_shade = hex(0xdd4f2b);
constexpr Rgba eye_white = hex(0xffffff);

constexpr Rgba crate_red = hex(0xe0475a);
constexpr Rgba crate_light = hex(0xf26d7a);
constexpr Rgba crate_dark = hex(0xb23448);
// The shadow inside a crate stays a deep red, and its bottles are green glass,
// so neither the black score line nor the brown game-over line sinks into them.
constexpr Rgba crate_inside = hex(0x8a2a45);
constexpr Rgba bottle = hex(0x2e8a52);
constexpr Rgba bottle_light = hex(0x7fd39a);
constexpr Rgba cap = hex(0xf4c542);
constexpr Rgba cap_light = hex(0xfff0a6);
constexpr Rgba label = hex(0xf7e8c4);

// Steel kegs with green rubber ends in a slate rack: cool colours, well away
// from the brown of the game-over line that crosses any column.
constexpr Rgba steel = hex(0xb9c4d1);
constexpr Rgba rubber = hex(0x3a9d5d);
constexpr Rgba rubber_light = hex(0x6cc487);
constexpr Rgba rubber_dark = hex(0x2a7646);
constexpr Rgba rack = hex(0x5b6b82);
constexpr Rgba rack_light = hex(0x8194ad);
constexpr Rgba rack_inside = hex(0x3c4759);

constexpr Rgba can_blue = hex(0x2f6fd6);
constexpr Rgba can_light = hex(0x5d98ef);
constexpr Rgba can_dark = hex(0x2151a8);
// Can rims and the light and dark of keg steel.
constexpr Rgba silver = hex(0xd8e0ea);
constexpr Rgba silver_dark = hex(0x9ba9ba);
constexpr Rgba card = hex(0xcb9d63);
constexpr Rgba card_light = hex(0xdfb880);
constexpr Rgba card_dark = hex(0xa67b46);

}  // namespace art::palette
