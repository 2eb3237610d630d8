// What the browser test reads of the running game, in the test build only
// (SKIMWING_WEB_TEST_HOOKS, web_test_hooks.cpp): the animation and game
// frames counted, the game frames' timestamps, and the game's phase and
// score, each through a function the page's script calls
// (Module._skimwing_test_...). The page players get is built with
// web_test_hooks_off.cpp, where these do nothing.
#pragma once

#include "renderer_probe.hpp"

namespace skimwing {

// Called by the web platform at every animation frame, and after every
// game frame with that frame's game and timestamp.
void note_animation_frame();
void note_game_frame(void* game, double timestamp_ms);

// Whether the page names the renderer to take, and which: ?renderer=software
// for SDL's software renderer, ?renderer=webgl for WebGL whatever it runs on.
bool test_asks_for_renderer(GraphicsVerdict& verdict);

}  // namespace skimwing
