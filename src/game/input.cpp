#include "input.hpp"

namespace skimwing {

void handle_event(GameState& state, const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::quit_request:
        state.running = false;
        break;
    case InputEvent::Kind::key_press:
        if (event.key != Key::space) {
            break;
        }
        if (!state.game_active) {
            reset_game(state);
            state.game_active = true;
        }
        // A flap replaces the current speed; it does not add to it.
        if (!state.game_over) {
            state.bird_velocity = -JUMP_HEIGHT;
        }
        break;
    case InputEvent::Kind::no_interest:
        break;
    }
}

}  // namespace skimwing
