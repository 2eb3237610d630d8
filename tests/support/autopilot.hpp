// A small pilot for tests and benchmarks: flaps whenever the bird has sunk
// below a line in the lower part of the opening it has to fly through next.
// It keeps a seeded game alive for a long time, so frame-by-frame facts of a
// real game can be checked.
#pragma once

#include "game/input.hpp"
#include "game/world.hpp"
#include "step_frame.hpp"

#include <span>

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

// One frame of the rules as the main loop runs it (step_frame), with a
// Space press as its one event or with none.
inline void space_frame(GameState& state, bool press_space)
{
    static constexpr InputEvent SPACE[] = {SPACE_PRESS};
    step_frame(state, std::span<const InputEvent>(SPACE, press_space ? 1 : 0));
}

// The same, pressing Space when the autopilot wants a flap or when `press`
// says so.
inline void autopilot_frame(GameState& state, bool press = false)
{
    space_frame(state, autopilot_wants_flap(state) || press);
}

}  // namespace skimwing::testing
