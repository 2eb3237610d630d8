// The facts that hold in every frame of every game, whatever the input.
#pragma once

#include "game/world.hpp"

#include <numeric>
#include <string>

namespace skimwing::testing {

// Every column starts a whole number of spacings beyond the first one's
// place and moves by whole scrolls, so its x stays on this grid (with the
// specified settings, a multiple of 5).
inline constexpr int COLUMN_START = WIDTH + HORIZONTAL_PIPE_SPACING;
inline constexpr int COLUMN_STEP = std::gcd(PIPE_SCROLL_SPEED, HORIZONTAL_PIPE_SPACING);

// Returns what is wrong with the state, or an empty string.
inline std::string broken_invariant(const GameState& state)
{
    if (state.game_active && state.game_over) {
        return "both phase flags are set";
    }
    if (state.game_active && state.pipes.empty()) {
        return "no column while playing";
    }
    if (state.pipes.size() > 4) {
        return "more than four columns: " + std::to_string(state.pipes.size());
    }
    for (const Pipe& pipe : state.pipes) {
        if ((pipe.x - COLUMN_START) % COLUMN_STEP != 0) {
            return "column x off its steps from " + std::to_string(COLUMN_START) + ": " +
                   std::to_string(pipe.x);
        }
        if (pipe.y < PIPE_Y_MIN || pipe.y > PIPE_Y_MAX || pipe.type < 0 ||
            pipe.type >= PIPE_TYPES) {
            return "column out of range: y " + std::to_string(pipe.y) + " type " +
                   std::to_string(pipe.type);
        }
    }
    return {};
}

}  // namespace skimwing::testing
