#include "game/frame.hpp"
#include "game/input.hpp"
#include "state_fixtures.hpp"
#include "step_frame.hpp"

#include <gtest/gtest.h>

namespace skimwing {
namespace {

using testing::FAR_PIPE;
using testing::playing_state;

std::vector<int> xs(const GameState& state)
{
    std::vector<int> result;
    for (const Pipe& pipe : state.pipes) {
        result.push_back(pipe.x);
    }
    return result;
}

TEST(UpdateFrame, MovesWithTheOldSpeedThenFalls)
{
    GameState state = playing_state({FAR_PIPE}, 275, -5);
    update_frame(state);
    EXPECT_EQ(state.bird_y, 270);
    EXPECT_DOUBLE_EQ(state.bird_velocity, -4.7);
    EXPECT_EQ(state.bird_hitbox, (Rect{100, 270, 50, 50}));
    EXPECT_EQ(xs(state), std::vector<int>{1295});
}

TEST(UpdateFrame, SpawnTestSeesTheNewestColumnBeforeTheScroll)
{
    GameState state = playing_state({{400, 175, 0, false}, {700, 175, 1, false}});
    update_frame(state);
    EXPECT_EQ(xs(state), (std::vector<int>{395, 695})) << "700 is not below the threshold";
    update_frame(state);
    EXPECT_EQ(xs(state), (std::vector<int>{390, 690, 990}));
}

TEST(UpdateFrame, CullsAColumnOnceItsLeftEdgeReachesMinusOneHundred)
{
    GameState state = playing_state(
        {{-90, 175, 0, true}, {210, 175, 1, false}, {510, 175, 2, false}, {810, 175, 0, false}});
    update_frame(state);
    EXPECT_EQ(xs(state), (std::vector<int>{-95, 205, 505, 805}));
    update_frame(state);
    EXPECT_EQ(xs(state), (std::vector<int>{200, 500, 800}));
}

TEST(UpdateFrame, BoundsAreStrictOnTheRealTopEdge)
{
    struct Case {
        double bird_y;  // after this frame's move (speed 0)
        bool over;
    };
    const Case cases[] = {
        {0.0, false}, {-0.001, true}, {-30, true}, {550.0, false}, {550.001, true}, {275, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bird_y);
        GameState state = playing_state({FAR_PIPE}, c.bird_y, 0);
        update_frame(state);
        EXPECT_EQ(state.game_over, c.over);
        EXPECT_EQ(state.game_active, !c.over);
    }
}

TEST(UpdateFrame, CollidesOnlyWhenTheBirdOverlapsABlock)
{
    struct Case {
        const char* what;
        double bird_y;
        Pipe pipe;  // before this frame's scroll of 5
        bool crash;
    };
    const Case cases[] = {
        {"upper block touches the bird's right edge", 275, {155, 400, 0, false}, false},
        {"upper block one pixel into the bird's right edge", 275, {154, 400, 0, false}, true},
        {"column's right edge touches the bird's left edge", 275, {5, 400, 0, false}, false},
        {"column's right edge one pixel into the bird", 275, {6, 400, 0, false}, true},
        {"bird's top on the opening's top edge", 275, {105, 275, 0, false}, false},
        {"bird's top one pixel above the opening", 275, {105, 276, 0, false}, true},
        {"bird's bottom on the lower block's top edge", 275, {105, 125, 0, false}, false},
        {"bird's bottom one pixel into the lower block", 275, {105, 124, 0, false}, true},
        {"a fraction above the opening is the pixel row above it",
         274.5,
         {105, 275, 0, false},
         true},
        {"a fraction below the opening's top stays clear", 275.5, {105, 275, 0, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState state = playing_state({c.pipe, FAR_PIPE}, c.bird_y, 0);
        update_frame(state);
        EXPECT_EQ(state.game_over, c.crash);
        EXPECT_EQ(state.game_active, !c.crash);
    }
}

TEST(UpdateFrame, APointInTheFrameOfACrashStillCounts)
{
    struct Case {
        const char* what;
        GameState state;
    };
    Case cases[] = {
        {"leaving through the top", playing_state({{0, 175, 0, false}, FAR_PIPE}, 1, -2)},
        {"hitting the next column",
         playing_state({{0, 175, 0, false}, {105, 400, 1, false}}, 275, 0)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.state.score = 6;
        update_frame(c.state);
        EXPECT_TRUE(c.state.game_over);
        EXPECT_EQ(c.state.score, 7);
        EXPECT_TRUE(c.state.pipes[0].passed);
    }
}

TEST(UpdateFrame, AScoredColumnGivesNoSecondPoint)
{
    GameState state = playing_state(
        {{0, 175, 0, false}, {300, 175, 1, false}, {600, 175, 2, false}, {900, 175, 0, false}});
    update_frame(state);
    ASSERT_EQ(state.score, 1);
    for (int frame = 2; frame <= 19; ++frame) {
        update_frame(state);
        ASSERT_FALSE(state.game_over);
        EXPECT_EQ(state.score, 1);
        EXPECT_EQ(state.pipes.front().x, -5 * frame);
    }
    update_frame(state);
    EXPECT_EQ(xs(state), (std::vector<int>{200, 500, 800})) << "removed when it reaches -100";
    EXPECT_EQ(state.score, 1);
}

TEST(UpdateFrame, OnlyTheOldestColumnIsExaminedForScoring)
{
    // An unscored column behind an older scored one that is still alive.
    GameState state = playing_state({{-50, 175, 0, true}, {-20, 175, 1, false}, FAR_PIPE});
    update_frame(state);
    EXPECT_EQ(state.score, 0);
}

TEST(UpdateFrame, IdleAndOverStandStill)
{
    GameState over = playing_state({{110, 400, 0, false}, FAR_PIPE}, 275, 2);
    update_frame(over);
    ASSERT_TRUE(over.game_over);
    GameState quitting = make_start_state(1);
    quitting.running = false;

    GameState states[] = {make_start_state(1), over, quitting};
    for (GameState& state : states) {
        const GameState before = state;
        for (int i = 0; i < 5000; ++i) {
            update_frame(state);
        }
        EXPECT_EQ(state, before);
    }
}

// The frame as the main loop runs it: every event first, in order, then one
// update, which already moves a game the frame's own Space started.
TEST(StepFrame, HandsEveryEventToTheRulesInOrderThenUpdatesOnce)
{
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        bool active;
        bool running;
        double bird_y;
    };
    const Case cases[] = {
        {"no events: the idle world stands still", {}, false, true, 275},
        {"Space starts a game and the update flaps", {SPACE_PRESS}, true, true, 270},
        {"quit and Space in one frame both count", {QUIT_REQUEST, SPACE_PRESS}, true, false, 270},
        {"other keys do nothing", {OTHER_KEY_PRESS, NO_INTEREST}, false, true, 275},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state = make_start_state(3);
        testing::step_frame(state, c.events);
        EXPECT_EQ(state.game_active, c.active);
        EXPECT_EQ(state.running, c.running);
        EXPECT_DOUBLE_EQ(state.bird_y, c.bird_y);
    }

    // Events taken one at a time from a source, as from the platform's queue.
    GameState state = make_start_state(3);
    int left = 3;
    step_frame(state, [&](InputEvent& event) {
        event = SPACE_PRESS;
        return left-- > 0;
    });
    EXPECT_EQ(left, -1) << "the source is asked until it has nothing more";
    EXPECT_DOUBLE_EQ(state.bird_velocity, -JUMP_HEIGHT + GRAVITY) << "three presses, one flap";
}

}  // namespace
}  // namespace skimwing
