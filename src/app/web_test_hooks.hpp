// What the browser test reads of the running game, in the test build only
// (SKIMWING_WEB_TEST_HOOKS): the animation and game frames counted, the
// game frames' timestamps, and the game's phase and score, each through a
// function the page's script calls (Module._skimwing_test_...).
#pragma once

namespace skimwing {

// Called by the web platform at every animation frame, and after every
// game frame with that frame's game and timestamp.
void note_animation_frame();
void note_game_frame(void* game, double timestamp_ms);

// The page asks for SDL's software renderer with ?renderer=software.
bool test_wants_software_renderer();

}  // namespace skimwing
