// One frame of the game: flap and gravity, the stream of columns, crashes
// and scoring.
#pragma once

#include "input.hpp"
#include "world.hpp"

#include <concepts>

namespace skimwing {

// Advances the world by one frame. Called by the main loop exactly once per
// frame, after every event of that frame and before the frame is drawn.
// Does nothing unless a game is being played, so the idle and over phases
// stand still however many frames pass.
void update_frame(GameState& state);

// One whole frame of the rules, as every main loop runs it: each input
// event of the frame goes to handle_event in order of arrival, then
// update_frame advances the world. `next_event(event)` fills in the frame's
// next event and returns false once there is none left, so the events can
// come straight from the platform's queue.
template <typename NextEvent>
requires std::predicate<NextEvent&, InputEvent&>
void step_frame(GameState& state, NextEvent&& next_event)
{
    InputEvent event;
    while (next_event(event)) {
        handle_event(state, event);
    }
    update_frame(state);
}

}  // namespace skimwing
