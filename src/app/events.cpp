#include "events.hpp"

#include "window_system.hpp"

namespace skimwing {

namespace {

// Kinds the game has no use for, each of which can come by the thousand:
// SDL does not even make them. A table, kept as one.
// clang-format off
constexpr Uint32 UNUSED_KINDS[] = {
    SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
    SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_TEXTEDITING_EXT,
    SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION,
    SDL_MULTIGESTURE, SDL_DOLLARGESTURE, SDL_DOLLARRECORD,
    SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP,
    SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED, SDL_JOYBATTERYUPDATED,
    SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP,
    SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED, SDL_CONTROLLERDEVICEREMAPPED,
    SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION, SDL_CONTROLLERTOUCHPADUP,
    SDL_CONTROLLERSENSORUPDATE, SDL_SENSORUPDATE,
    SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE,
    SDL_CLIPBOARDUPDATE, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED,
};
// clang-format on

// The one place the game tells Space from the other keys.
bool is_space(const SDL_KeyboardEvent& key)
{
    return key.keysym.sym == SDLK_SPACE;
}

// Called by SDL for every event it makes, before the event is queued, in
// the order it makes them; returns whether the event is queued. A key-up
// still comes here, so that a Space released after the focus came back is
// known to be released.
int pass_filter(void* data, SDL_Event* event)
{
    EventFilter& filter = *static_cast<EventFilter*>(data);
    switch (event->type) {
    case SDL_QUIT:
        if (filter.failure.empty()) {
            filter.failure = lost_connection(filter.window);
        }
        filter.quit_requested.store(true);
        return 0;
    case SDL_WINDOWEVENT:
        if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            filter.space_held_on_return = space_key_down(filter.window);
        }
        return 1;
    case SDL_KEYUP:
        if (is_space(event->key)) {
            filter.space_held_on_return = false;
        }
        return 0;
    case SDL_KEYDOWN:
        if (event->key.repeat != 0) {
            return 0;
        }
        if (is_space(event->key) && filter.space_held_on_return) {
            // Asked again, now: where the keyboard cannot be asked (a page),
            // the answer at the focus's return may be stale, and only the
            // key event itself tells a fresh press from a repeat.
            filter.space_held_on_return = false;
            return space_key_down(filter.window) ? 0 : 1;
        }
        return 1;
    default:
        return 1;
    }
}

}  // namespace

void open_event_filter(EventFilter& filter, SDL_Window* window)
{
    filter.window = window;
    for (const Uint32 kind : UNUSED_KINDS) {
        SDL_EventState(kind, SDL_IGNORE);
    }
    SDL_StopTextInput();
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetEventFilter(pass_filter, &filter);
}

void check_space_still_held(EventFilter& filter)
{
    if (filter.space_held_on_return && !space_key_down(filter.window)) {
        filter.space_held_on_return = false;
    }
}

bool take_quit_request(EventFilter& filter)
{
    return filter.quit_requested.exchange(false);
}

InputEvent to_input_event(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        return QUIT_REQUEST;
    }
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        return is_space(event.key) ? SPACE_PRESS : OTHER_KEY_PRESS;
    }
    return NO_INTEREST;
}

}  // namespace skimwing
