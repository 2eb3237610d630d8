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

// The expected values follow the settings, so that a changed setting moves
// them too; the tests named "Specified" (replay_test.cpp) pin the numbers.
constexpr int SCROLL = PIPE_SCROLL_SPEED;
constexpr int SPAWN_THRESHOLD = WIDTH - 3 * PIPE_WIDTH;
constexpr int CULL_LIMIT = -PIPE_WIDTH;

TEST(UpdateFrame, MovesWithTheOldSpeedThenFalls)
{
    GameState state = playing_state({FAR_PIPE}, 275, -5);
    update_frame(state);
    EXPECT_EQ(state.bird_y, 270);
    EXPECT_DOUBLE_EQ(state.bird_velocity, -5 + GRAVITY);
    EXPECT_EQ(state.bird_hitbox, (Rect{bird_x, 270, BIRD_SIZE, BIRD_SIZE}));
    EXPECT_EQ(xs(state), std::vector<int>{FAR_PIPE.x - SCROLL});
}

TEST(UpdateFrame, SpawnTestSeesTheNewestColumnBeforeTheScroll)
{
    const int older = SPAWN_THRESHOLD - HORIZONTAL_PIPE_SPACING;
    GameState state = playing_state({{older, 175, 0, false}, {SPAWN_THRESHOLD, 175, 1, false}});
    update_frame(state);
    EXPECT_EQ(xs(state), (std::vector<int>{older - SCROLL, SPAWN_THRESHOLD - SCROLL}))
        << "the threshold itself is not below the threshold";
    update_frame(state);
    const int newest = SPAWN_THRESHOLD - SCROLL + HORIZONTAL_PIPE_SPACING - SCROLL;
    EXPECT_EQ(xs(state),
              (std::vector<int>{older - 2 * SCROLL, SPAWN_THRESHOLD - 2 * SCROLL, newest}));
}

TEST(UpdateFrame, CullsAColumnOnceItsLeftEdgeReachesMinusItsWidth)
{
    const int first = CULL_LIMIT + 2 * SCROLL;
    const int spacing = HORIZONTAL_PIPE_SPACING;
    GameState state = playing_state({{first, 175, 0, true},
                                     {first + spacing, 175, 1, false},
                                     {first + 2 * spacing, 175, 2, false},
                                     {first + 3 * spacing, 175, 0, false}});
    update_frame(state);
    EXPECT_EQ(xs(state),
              (std::vector<int>{CULL_LIMIT + SCROLL, first + spacing - SCROLL,
                                first + 2 * spacing - SCROLL, first + 3 * spacing - SCROLL}));
    update_frame(state);
    EXPECT_EQ(xs(state),
              (std::vector<int>{first + spacing - 2 * SCROLL, first + 2 * spacing - 2 * SCROLL,
                                first + 3 * spacing - 2 * SCROLL}));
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
    // The bird's row 275 to 325 and columns 100 to 150.
    constexpr int right = bird_x + BIRD_SIZE;
    constexpr int bottom = 275 + BIRD_SIZE;
    struct Case {
        const char* what;
        double bird_y;
        int x;  // after this frame's scroll
        int y;
        bool crash;
    };
    const Case cases[] = {
        {"upper block touches the bird's right edge", 275, right, 400, false},
        {"upper block one pixel into the bird's right edge", 275, right - 1, 400, true},
        {"column's right edge touches the bird's left edge", 275, bird_x - PIPE_WIDTH, 400, false},
        {"column's right edge one pixel into the bird", 275, bird_x - PIPE_WIDTH + 1, 400, true},
        {"bird's top on the opening's top edge", 275, bird_x, 275, false},
        {"bird's top one pixel above the opening", 275, bird_x, 276, true},
        {"bird's bottom on the lower block's top edge", 275, bird_x, bottom - PIPE_GAP, false},
        {"bird's bottom one pixel into the lower block", 275, bird_x, bottom - PIPE_GAP - 1, true},
        {"a fraction above the opening is the pixel row above it", 274.5, bird_x, 275, true},
        {"a fraction below the opening's top stays clear", 275.5, bird_x, 275, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pipe pipe{c.x + SCROLL, c.y, 0, false};
        GameState state = playing_state({pipe, FAR_PIPE}, c.bird_y, 0);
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
    int frame = 2;
    for (; - SCROLL * frame > CULL_LIMIT; ++frame) {
        update_frame(state);
        ASSERT_FALSE(state.game_over);
        EXPECT_EQ(state.score, 1);
        EXPECT_EQ(state.pipes.front().x, -SCROLL * frame);
    }
    update_frame(state);
    EXPECT_EQ(xs(state),
              (std::vector<int>{300 - SCROLL * frame, 600 - SCROLL * frame, 900 - SCROLL * frame}))
        << "removed when it reaches " << CULL_LIMIT;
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
    constexpr double START = HEIGHT / 2;
    constexpr double FLAPPED = START - JUMP_HEIGHT;
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        bool active;
        bool running;
        double bird_y;
    };
    const Case cases[] = {
        {"no events: the idle world stands still", {}, false, true, START},
        {"Space starts a game and the update flaps", {SPACE_PRESS}, true, true, FLAPPED},
        {"quit and Space in one frame both count",
         {QUIT_REQUEST, SPACE_PRESS},
         true,
         false,
         FLAPPED},
        {"other keys do nothing", {OTHER_KEY_PRESS, NO_INTEREST}, false, true, START},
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
