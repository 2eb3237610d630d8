// The game world: the columns, the one GameState of a run, and the two
// operations that make a new column and put the world back to the start of
// a game. Nothing here touches the platform; the app owns the GameState and
// hands it to the rules (input.hpp, frame.hpp) and to the drawing.
#pragma once

#include "rect.hpp"
#include "settings.hpp"

#include <cstdint>
#include <random>
#include <vector>

namespace skimwing {

// The game's one source of chance. It lives in the state, so a seed replays
// a whole run exactly.
using Random = std::mt19937_64;

// One obstacle column: an upper and a lower block around an opening.
struct Pipe {
    int x = 0;            // left edge; falls by PIPE_SCROLL_SPEED every playing frame
    int y = 0;            // top edge of the opening, 50 to 300
    int type = 0;         // which of the three column images, 0 to 2
    bool passed = false;  // the bird has scored this column

    friend bool operator==(const Pipe&, const Pipe&) = default;
};

// Range of a column's opening top edge, chosen so both blocks always reach
// past the picture's top and bottom.
inline constexpr int PIPE_Y_MIN = 50;
inline constexpr int PIPE_Y_MAX = HEIGHT - PIPE_GAP - 50;
inline constexpr int PIPE_TYPES = 3;

// The phase is given by two flags:
//   idle     game_active false, game_over false  (start-up until the first Space)
//   playing  game_active true,  game_over false
//   over     game_active false, game_over true   (frozen crash scene)
// Both true never happens.
struct GameState {
    double bird_y = HEIGHT / 2;  // top edge of the bird
    double bird_velocity = 0;    // px per frame, positive downward, unlimited
    Rect bird_hitbox{bird_x, HEIGHT / 2, BIRD_SIZE, BIRD_SIZE};
    std::vector<Pipe> pipes;  // oldest first
    int score = 0;
    bool game_over = false;
    bool game_active = false;
    bool running = true;  // cleared by a quit request; the main loop reads it
    Random random;

    friend bool operator==(const GameState&, const GameState&) = default;
};

// The bird's top edge as a whole pixel row, for its hitbox and its image:
// rounded down (towards the top of the picture), so the row is the one the
// real edge lies in, above the picture as well as on it.
int bird_row(double bird_y);

// The two blocks of a column, derived the same way for collision and drawing.
Rect pipe_up_hitbox(const Pipe& pipe);
Rect pipe_down_hitbox(const Pipe& pipe);

// A new column HORIZONTAL_PIPE_SPACING to the right of `width`: callers pass
// the newest column's x, or nothing for a column just beyond the right edge.
// Draws the opening's height, then the image type.
Pipe generate_pipe(Random& random, int width = WIDTH);

// Puts the bird, the columns, the score and both phase flags back to the
// start of a game; leaves `running` and the random source alone. It does not
// start the game: handle_event sets game_active afterwards.
void reset_game(GameState& state);

// The state the app builds once at start-up, from the given seed. The game
// seeds it with unpredictable_seed(); tests pass a fixed seed to replay.
GameState make_start_state(std::uint64_t seed);

// A different seed on every run, from the operating system's entropy.
std::uint64_t unpredictable_seed();

}  // namespace skimwing
