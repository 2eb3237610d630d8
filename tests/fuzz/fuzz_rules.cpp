// Fuzz target: the rules. The input is a seed and then a program of input
// events and frames: single events handed to handle_event, and frames run
// by step_frame the way the main loop runs them; after every call the
// game's invariants must hold, and in the idle and over phases a frame
// without events must change nothing.
//
// After the 8 seed bytes, each byte is one step; its top two bits say which:
//   00  one event, by the low two bits: quit request, Space, another key,
//       an event of no interest
//   01  a Space press, then one frame
//   10  1 to 64 frames without input
//   11  16 to 1024 frames flown by the test pilot, which keeps a game
//       going, so that short inputs reach long games
#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"
#include "invariants.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace skimwing;

constexpr std::size_t SEED_BYTES = 8;
constexpr InputEvent EVENTS[] = {QUIT_REQUEST, SPACE_PRESS, OTHER_KEY_PRESS, NO_INTEREST};

void check(const GameState& state, const char* after)
{
    const std::string broken = testing::broken_invariant(state);
    if (!broken.empty()) {
        std::fprintf(stderr, "after %s: %s\n", after, broken.c_str());
        std::abort();
    }
}

void event(GameState& state, const InputEvent& input)
{
    handle_event(state, input);
    check(state, "handle_event");
}

// One frame, with a Space press as its event or with none.
void frame(GameState& state, bool press_space)
{
    const bool playing = state.game_active && !state.game_over;
    if (playing || press_space) {
        testing::space_frame(state, press_space);
    } else {
        const GameState before = state;
        testing::space_frame(state, false);
        if (!(state == before)) {
            std::fprintf(stderr, "a frame changed the world outside a game\n");
            std::abort();
        }
    }
    check(state, "step_frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t seed = 0;
    for (std::size_t i = 0; i < SEED_BYTES && i < size; ++i) {
        seed = seed << 8 | data[i];
    }
    GameState state = make_start_state(seed);
    check(state, "make_start_state");
    for (std::size_t i = SEED_BYTES; i < size; ++i) {
        const int step = data[i] >> 6;
        const int amount = (data[i] & 63) + 1;
        switch (step) {
        case 0:
            event(state, EVENTS[data[i] & 3]);
            break;
        case 1:
            frame(state, true);
            break;
        case 2:
            for (int n = 0; n < amount; ++n) {
                frame(state, false);
            }
            break;
        default:
            for (int n = 0; n < amount * 16; ++n) {
                frame(state, testing::autopilot_wants_flap(state));
            }
            break;
        }
    }
    return 0;
}
