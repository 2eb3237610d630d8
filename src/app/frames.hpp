// What drives the frames: the game's own loop, paced with the clock, where
// the system lets the game wait (desktop/frames.cpp, the FramePacer of
// frame_pacer.hpp); the system's own calls, one per animation frame, where
// it does not (web/frames.cpp, the AnimationFramePacer of
// animation_frame_pacer.hpp). Chosen in CMakeLists.txt.
#pragma once

namespace skimwing {

struct Game;

// Runs the game's frames until compose_frame says the game ends, no more
// than FPS a second: each frame compose_frame, then present_frame once the
// present may show (game_frame.hpp), and the wait until the next frame may
// start. Called by main, once, after start-up, with the game started.
// Where the system drives the frames itself (a page), run_frames hands
// them to the system and never returns to main: the game then lives
// beyond main's return.
void run_frames(Game& game);

}  // namespace skimwing
