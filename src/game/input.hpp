// Input as the rules see it. The app turns each platform event into one of
// these small records, so the rules never depend on the platform and a
// recorded list of them replays a game.
#pragma once

#include "world.hpp"

namespace skimwing {

enum class Key {
    space,
    other,  // every key but Space: none of them does anything
};

struct InputEvent {
    enum class Kind {
        quit_request,  // the window system asks the game to close
        key_press,     // a fresh key press, never an auto-repeat
        no_interest,   // anything else
    };
    Kind kind = Kind::no_interest;
    Key key = Key::other;  // only for key_press
};

inline constexpr InputEvent QUIT_REQUEST{InputEvent::Kind::quit_request, Key::other};
inline constexpr InputEvent SPACE_PRESS{InputEvent::Kind::key_press, Key::space};
inline constexpr InputEvent OTHER_KEY_PRESS{InputEvent::Kind::key_press, Key::other};
inline constexpr InputEvent NO_INTEREST{InputEvent::Kind::no_interest, Key::other};

// Applies one input event. Called by the main loop once for every pending
// event, in order of arrival, before update_frame of the same frame.
//
// A quit request clears `running` and nothing else: the frame still goes on.
// Space starts a fresh game when none is being played and flaps.
void handle_event(GameState& state, const InputEvent& event);

}  // namespace skimwing
