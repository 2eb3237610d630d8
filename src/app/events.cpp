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

void preload_key_text_converter()
{
    SDL_free(SDL_iconv_string("UTF-8", "ISO-8859-1", " ", 2));
}

}  // namespace skimwing
