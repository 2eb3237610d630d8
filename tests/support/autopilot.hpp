// A small pilot for tests and benchmarks: flaps whenever the bird has sunk
// below a line in the lower part of the opening it has to fly through next.
// It keeps a seeded game alive for a long time, so frame-by-frame facts of a
// real game can be checked.
#pragma once

#include "game/world.hpp"

namespace skimwing::testing {

inline bool autopilot_wants_flap(const GameState& state)
{
    for (const Pipe& pipe : state.pipes) {
        if (pipe.x + PIPE_WIDTH > bird_x) {  // not yet cleared
            return state.bird_y > pipe.y + PIPE_GAP - BIRD_SIZE - 55;
        }
    }
    return state.bird_y > HEIGHT / 2;
}

}  // namespace skimwing::testing
