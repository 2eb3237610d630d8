#include "events.hpp"

#include <gtest/gtest.h>

namespace skimwing {
namespace {

SDL_Event key_event(Uint32 type, SDL_Keycode key, Uint8 repeat)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

SDL_Event plain_event(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event text_event(const char* text)
{
    SDL_Event event = plain_event(SDL_TEXTINPUT);
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

TEST(ToInputEvent, TurnsEachPlatformEventIntoTheRulesKind)
{
    struct Case {
        const char* name;
        SDL_Event event;
        InputEvent expected;
    };
    const Case cases[] = {
        {"quit", plain_event(SDL_QUIT), QUIT_REQUEST},
        {"fresh Space", key_event(SDL_KEYDOWN, SDLK_SPACE, 0), SPACE_PRESS},
        {"fresh Escape", key_event(SDL_KEYDOWN, SDLK_ESCAPE, 0), OTHER_KEY_PRESS},
        {"fresh A", key_event(SDL_KEYDOWN, SDLK_a, 0), OTHER_KEY_PRESS},
        {"Space held down", key_event(SDL_KEYDOWN, SDLK_SPACE, 1), NO_INTEREST},
        {"A held down", key_event(SDL_KEYDOWN, SDLK_a, 1), NO_INTEREST},
        {"Space released", key_event(SDL_KEYUP, SDLK_SPACE, 0), NO_INTEREST},
        // Typing Space also yields text: it must not flap a second time.
        {"text of Space", text_event(" "), NO_INTEREST},
        {"window event", plain_event(SDL_WINDOWEVENT), NO_INTEREST},
        {"mouse button", plain_event(SDL_MOUSEBUTTONDOWN), NO_INTEREST},
        {"mouse motion", plain_event(SDL_MOUSEMOTION), NO_INTEREST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InputEvent got = to_input_event(c.event);
        EXPECT_EQ(got.kind, c.expected.kind);
        if (c.expected.kind == InputEvent::Kind::key_press) {
            EXPECT_EQ(got.key, c.expected.key);
        }
    }
}

}  // namespace
}  // namespace skimwing
