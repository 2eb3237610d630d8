// The game's fixed settings. Everything here is decided at build time; the
// game reads no configuration at run time.
#pragma once

namespace skimwing {

// The picture the whole game is laid out on, in pixels.
inline constexpr int WIDTH = 1000;
inline constexpr int HEIGHT = 550;

// Upper limit of frames per second; every speed below counts per frame.
inline constexpr int FPS = 60;

// Added to the bird's vertical speed every frame, px per frame per frame.
inline constexpr double GRAVITY = 0.3;
// A flap sets the vertical speed to minus this, px per frame.
inline constexpr int JUMP_HEIGHT = 5;

// Each column is an upper and a lower block of PIPE_WIDTH x PIPE_HEIGHT
// with an opening of PIPE_GAP between them.
inline constexpr int PIPE_WIDTH = 100;
inline constexpr int PIPE_HEIGHT = 370;
inline constexpr int PIPE_GAP = 200;
// From one column's left edge to the next one's.
inline constexpr int HORIZONTAL_PIPE_SPACING = 300;
// How far every column moves left per frame. Equal to JUMP_HEIGHT only by
// coincidence.
inline constexpr int PIPE_SCROLL_SPEED = 5;

// The bird's left edge never moves; its image and hitbox are square.
inline constexpr int bird_x = 100;
inline constexpr int BIRD_SIZE = 50;

struct Colour {
    unsigned char r, g, b;
};
inline constexpr Colour WHITE{255, 255, 255};
inline constexpr Colour RED{255, 0, 0};

// Debug switch: outline every collision rectangle. Off unless the build
// turns it on (cmake -DSKIMWING_SHOW_HITBOXES=ON).
#ifdef SKIMWING_SHOW_HITBOXES
inline constexpr bool show_hitboxes = true;
#else
inline constexpr bool show_hitboxes = false;
#endif

}  // namespace skimwing
