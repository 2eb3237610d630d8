#include "events.hpp"

namespace skimwing {

InputEvent to_input_event(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        return QUIT_REQUEST;
    }
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        return event.key.keysym.sym == SDLK_SPACE ? SPACE_PRESS : OTHER_KEY_PRESS;
    }
    return NO_INTEREST;
}

}  // namespace skimwing
