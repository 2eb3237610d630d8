// A flood of input: ten thousand key presses pending at the start of one
// frame are all handled in that frame, and the next frame follows at the
// normal interval; with SDL's queue full, a quit request still ends the game.
// Runs the game's real frame on an offscreen screen, which needs no
// display.
#include "desktop/paced_frame.hpp"
#include "frame_pacer.hpp"
#include "game/world.hpp"
#include "game_frame.hpp"
#include "offscreen.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace skimwing {
namespace {

constexpr int FLOOD = 10'000;

// SDL's event queue, and the game on an offscreen screen with its own
// assets.
class EventFlood : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(offscreen.ready()) << offscreen.error;
    }

    void TearDown() override { SDL_Quit(); }

    static void push_key(SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    static int pending_events()
    {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    testing::Offscreen offscreen{WIDTH, HEIGHT, SDL_PIXELFORMAT_RGB888, SKIMWING_SOURCE_DIR};
    Game& game = offscreen.game;
};

TEST_F(EventFlood, TenThousandKeysAreHandledInOneFrameAndTheNextFollowsOnTime)
{
    GameState& state = game.state;
    state = make_start_state(7);
    // Drop whatever SDL queued at its start, then flood: other keys
    // first, so that only the very last press starts the game; a quit
    // request after them shows the whole batch was taken in this frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < FLOOD - 1; ++i) {
        push_key(i % 2 == 0 ? SDLK_a : SDLK_ESCAPE);
    }
    push_key(SDLK_SPACE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    ASSERT_EQ(pending_events(), FLOOD + 1);

    const Nanoseconds start = monotonic_now();
    PacedFrames frames = start_paced_frames(start);
    // One pass of the loop, as run_frames makes it: the frame, its
    // present, then the wait. The pacer keeps when the frame ended, and
    // when the next starts.
    run_paced_frame(game, frames);
    const FramePacer& pacer = frames.pacer;
    const Nanoseconds ended =
        pacer.ends[(pacer.oldest + pacer.ends.size() - 1) % pacer.ends.size()];
    const Nanoseconds next = pacer.frame_start;
    const Nanoseconds took = ended - start;

    EXPECT_EQ(pending_events(), 0);
    EXPECT_TRUE(state.game_active);
    EXPECT_FALSE(state.running);
    EXPECT_DOUBLE_EQ(state.bird_velocity, -JUMP_HEIGHT + GRAVITY);
    // However long the flood took to handle, the next frame is due one
    // interval after this one's present (its end), or on the schedule if it
    // was quick: no burst to catch up, no longer wait.
    EXPECT_EQ(next, (took > LATE_PRESENT ? ended : start) + FRAME_INTERVAL);
    RecordProperty("frame_us", std::to_string(took / 1000));
}

TEST_F(EventFlood, AQuitRequestBehindAFullQueueStillEndsTheGameAfterThisFrame)
{
    GameState& state = game.state;
    state = make_start_state(7);
    open_event_filter(game.filter, game.screen.window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Auto-repeats and key-ups never get in; fresh presses of another key
    // fill the queue to the last place, and the quit comes after them.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_SPACE;
    SDL_Event release{};
    release.type = SDL_KEYUP;
    release.key.keysym.sym = SDLK_SPACE;
    EXPECT_EQ(SDL_PushEvent(&repeat), 0);
    EXPECT_EQ(SDL_PushEvent(&release), 0);
    int queued = 0;
    while (queued < 100'000) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = SDLK_a;
        if (SDL_PushEvent(&press) != 1) {
            break;
        }
        ++queued;
    }
    ASSERT_LT(queued, 100'000) << "SDL's queue never filled";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    EXPECT_FALSE(compose_frame(game));
    present_frame(game);
    EXPECT_EQ(pending_events(), 0);
    EXPECT_FALSE(state.game_active);  // nothing but the quit took effect
    RecordProperty("queued", std::to_string(queued));
}

}  // namespace
}  // namespace skimwing
