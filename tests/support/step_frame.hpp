// One whole frame of the rules (step_frame, game/frame.hpp) for a frame
// whose events are already in a list, as the tests and benchmarks give them.
#pragma once

#include "game/frame.hpp"
#include "game/input.hpp"
#include "game/world.hpp"

#include <cstddef>
#include <span>

namespace skimwing::testing {

inline void step_frame(GameState& state, std::span<const InputEvent> events)
{
    std::size_t next = 0;
    skimwing::step_frame(state, [&](InputEvent& event) {
        if (next == events.size()) {
            return false;
        }
        event = events[next++];
        return true;
    });
}

}  // namespace skimwing::testing
