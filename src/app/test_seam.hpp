// The test seam: what the tests read of the running game and set for it,
// in the test build only (the CMake option SKIMWING_TEST_SEAM, on by
// default where BUILD_TESTING is). The game players get is built with
// test_seam_off.cpp, where every function here does nothing and reads
// nothing: that game reads no environment variable of its own.
//
// On the desktops (desktop/test_seam.cpp), read once, by start_test_seam:
//   SKIMWING_TEST_STATE=FILE
//       after every game frame FILE holds one line, rewritten in place,
//       "frame=N phase=idle|playing|over score=N bird_row=N flaps=N" padded
//       with spaces to a fixed length, then a newline: the game frames run,
//       the phase, the score, the bird's pixel row, and the frames in which
//       a flap reached the bird (a game starts with one).
//   SKIMWING_TEST_DEVICE_FOLDER=DIR
//       where the Linux renderer probe looks for device nodes, not /dev.
//   SKIMWING_TEST_RENDERER=gpu|software|none
//       the renderer probe's answer, given without asking anything: a
//       graphics processor, a software rasteriser, no accelerated renderer.
//   SKIMWING_TEST_SCALING=window
//       the picture scaled to the screen by the window's own renderer, also
//       where the window system would scale it (compositor_picture.hpp).
// In the page (web/test_seam.cpp): ?renderer=software|webgl in its address
// answers the probe, &backing=full keeps the canvas at the device's pixels
// (no step down, backing_size.hpp), and the functions
// Module._skimwing_test_... give the browser test the frames counted, their
// timestamps, the phase and score.
#pragma once

#include "renderer_probe.hpp"

namespace skimwing {

struct Game;

// Reads what the test asks for and opens the state file. Called by main
// after the standard streams are open and before anything else starts.
void start_test_seam();

// Called by the system's frame driver after every game frame with that
// frame's Game and timestamp.
void note_game_frame(const Game& game, double timestamp_ms);

// Whether the test gives the renderer probe's answer, and which.
bool test_asks_for_renderer(GraphicsVerdict& verdict);

// Whether the test keeps the page's canvas at the device's pixels, whatever
// the frames' lateness: its checks of sizes and sharpness would otherwise
// depend on the machine's load. The page's alone (only a canvas has a
// backing): the desktops' seam has none.
bool test_keeps_full_backing();

// Where the device nodes are: /dev unless the test names another folder.
const char* test_device_folder();

// Whether the test wants the picture scaled by the window's own renderer.
bool test_scales_in_window();

}  // namespace skimwing
