// The game's phase as the test seams report it, from the rules' two flags;
// the page hands the numbers to its browser test.
#pragma once

#include "game/world.hpp"

namespace skimwing {

enum class TestPhase { idle = 0, playing = 1, over = 2 };

inline TestPhase test_phase(const GameState& state)
{
    if (state.game_over) {
        return TestPhase::over;
    }
    return state.game_active ? TestPhase::playing : TestPhase::idle;
}

}  // namespace skimwing
