#include "game/input.hpp"
#include "state_fixtures.hpp"

#include <gtest/gtest.h>

namespace skimwing {
namespace {

using testing::FAR_PIPE;
using testing::playing_state;

GameState over_state()
{
    GameState state = playing_state({{-50, 100, 2, true}, {250, 120, 1, false}}, 600, 8.2);
    state.score = 9;
    state.game_active = false;
    state.game_over = true;
    return state;
}

TEST(HandleEvent, SpaceStartsAFreshGameAndFlapsFromIdleAndOver)
{
    struct Case {
        const char* phase;
        GameState state;
    };
    Case cases[] = {{"idle", make_start_state(3)}, {"over", over_state()}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.phase);
        handle_event(c.state, SPACE_PRESS);
        EXPECT_TRUE(c.state.game_active);
        EXPECT_FALSE(c.state.game_over);
        EXPECT_EQ(c.state.bird_y, HEIGHT / 2);
        EXPECT_EQ(c.state.bird_velocity, -JUMP_HEIGHT);
        EXPECT_EQ(c.state.score, 0);
        ASSERT_EQ(c.state.pipes.size(), 1u);
        EXPECT_EQ(c.state.pipes[0].x, WIDTH + HORIZONTAL_PIPE_SPACING);
        EXPECT_TRUE(c.state.running);
    }
}

TEST(HandleEvent, SpaceWhilePlayingReplacesTheSpeedAndNothingElse)
{
    for (double velocity : {-4.7, 0.0, 3.3, 40.0}) {
        SCOPED_TRACE(velocity);
        GameState state = playing_state({{400, 100, 1, false}}, 123.5, velocity);
        state.score = 4;
        GameState expected = state;
        expected.bird_velocity = -JUMP_HEIGHT;
        handle_event(state, SPACE_PRESS);
        EXPECT_EQ(state, expected);
    }
}

TEST(HandleEvent, SeveralSpacePressesInOneFrameActLikeOne)
{
    GameState once = make_start_state(8);
    GameState thrice = make_start_state(8);
    handle_event(once, SPACE_PRESS);
    for (int i = 0; i < 3; ++i) {
        handle_event(thrice, SPACE_PRESS);
    }
    EXPECT_EQ(thrice, once);
}

TEST(HandleEvent, QuitOnlyClearsRunningAndLaterEventsStillCount)
{
    GameState state = make_start_state(9);
    handle_event(state, QUIT_REQUEST);
    GameState expected = make_start_state(9);
    expected.running = false;
    EXPECT_EQ(state, expected);

    handle_event(state, SPACE_PRESS);
    EXPECT_FALSE(state.running);
    EXPECT_TRUE(state.game_active);
    EXPECT_EQ(state.bird_velocity, -JUMP_HEIGHT);
}

TEST(HandleEvent, OtherKeysAndOtherEventsChangeNothing)
{
    GameState states[] = {make_start_state(4), playing_state({FAR_PIPE}, 200, 1.5), over_state()};
    for (GameState& state : states) {
        const GameState before = state;
        handle_event(state, OTHER_KEY_PRESS);
        handle_event(state, NO_INTEREST);
        handle_event(state, InputEvent{InputEvent::Kind::no_interest, Key::space});
        EXPECT_EQ(state, before);
    }
}

}  // namespace
}  // namespace skimwing
