// Small hand-made worlds for the rules' tests.
#pragma once

#include "game/world.hpp"

#include <vector>

namespace skimwing::testing {

// A game in the playing phase with the bird and the columns where a test
// wants them.
inline GameState playing_state(std::vector<Pipe> pipes, double bird_y = 275,
                               double bird_velocity = 0)
{
    GameState state = make_start_state(42);
    state.game_active = true;
    state.bird_y = bird_y;
    state.bird_velocity = bird_velocity;
    state.bird_hitbox = {bird_x, bird_row(bird_y), BIRD_SIZE, BIRD_SIZE};
    state.pipes = std::move(pipes);
    return state;
}

// A column far enough right that it cannot touch the bird this frame.
inline constexpr Pipe FAR_PIPE{1300, 175, 0, false};

}  // namespace skimwing::testing
