#include "game/world.hpp"

#include <gtest/gtest.h>

#include <set>

namespace skimwing {
namespace {

TEST(Rect, OverlapNeedsSharedArea)
{
    const Rect bird{100, 275, 50, 50};
    struct Case {
        const char* what;
        Rect other;
        bool expected;
    };
    const Case cases[] = {
        {"touching the right edge", {150, 200, 100, 370}, false},
        {"one pixel into the right edge", {149, 200, 100, 370}, true},
        {"touching the left edge", {0, 200, 100, 370}, false},
        {"one pixel into the left edge", {1, 200, 100, 370}, true},
        {"touching the top edge", {100, -95, 100, 370}, false},
        {"one pixel into the top edge", {100, -94, 100, 370}, true},
        {"touching the bottom edge", {100, 325, 100, 370}, false},
        {"one pixel into the bottom edge", {100, 324, 100, 370}, true},
        {"touching at a corner", {150, 325, 10, 10}, false},
        {"inside", {110, 285, 10, 10}, true},
        {"empty rectangle inside", {110, 285, 0, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlaps(bird, c.other), c.expected);
        EXPECT_EQ(overlaps(c.other, bird), c.expected);
    }
}

TEST(GeneratePipe, StaysInRangeAndReachesEveryEndValue)
{
    Random random{1};
    std::set<int> heights;
    std::set<int> types;
    for (int i = 0; i < 20000; ++i) {
        const Pipe pipe = generate_pipe(random);
        ASSERT_GE(pipe.y, 50);
        ASSERT_LE(pipe.y, 300);
        ASSERT_GE(pipe.type, 0);
        ASSERT_LE(pipe.type, 2);
        heights.insert(pipe.y);
        types.insert(pipe.type);
    }
    EXPECT_EQ(heights.size(), 251u);  // every height from 50 to 300 occurs
    EXPECT_TRUE(heights.contains(50) && heights.contains(300));
    EXPECT_EQ(types, (std::set<int>{0, 1, 2}));
}

TEST(GeneratePipe, PlacesTheColumnOneSpacingBeyondWidth)
{
    Random random{2};
    EXPECT_EQ(generate_pipe(random).x, 1300);
    EXPECT_EQ(generate_pipe(random, 695).x, 995);
    EXPECT_FALSE(generate_pipe(random, 695).passed);
}

TEST(GeneratePipe, DrawsTheHeightBeforeTheType)
{
    Random random{3};
    Random replay{3};
    const Pipe pipe = generate_pipe(random);
    EXPECT_EQ(pipe.y, std::uniform_int_distribution<int>(50, 300)(replay));
    EXPECT_EQ(pipe.type, std::uniform_int_distribution<int>(0, 2)(replay));
}

TEST(PipeHitboxes, CloseEverythingButTheOpening)
{
    struct Case {
        int y;
        Rect up;
        Rect down;
    };
    const Case cases[] = {
        {50, {400, -320, 100, 370}, {400, 250, 100, 370}},
        {300, {400, -70, 100, 370}, {400, 500, 100, 370}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const Pipe pipe{400, c.y, 1, false};
        EXPECT_EQ(pipe_up_hitbox(pipe), c.up);
        EXPECT_EQ(pipe_down_hitbox(pipe), c.down);
    }
}

TEST(StartState, HoldsTheStartUpValues)
{
    const GameState state = make_start_state(7);
    EXPECT_EQ(state.bird_y, 275);
    EXPECT_EQ(state.bird_velocity, 0);
    EXPECT_EQ(state.bird_hitbox, (Rect{100, 275, 50, 50}));
    ASSERT_EQ(state.pipes.size(), 1u);
    EXPECT_EQ(state.pipes[0].x, 1300);
    EXPECT_EQ(state.score, 0);
    EXPECT_FALSE(state.game_over);
    EXPECT_FALSE(state.game_active);
    EXPECT_TRUE(state.running);
}

TEST(StartState, SameSeedSameColumnsOtherSeedOtherColumns)
{
    EXPECT_EQ(make_start_state(11), make_start_state(11));
    std::set<std::pair<int, int>> first_columns;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const Pipe pipe = make_start_state(seed).pipes[0];
        first_columns.insert({pipe.y, pipe.type});
    }
    EXPECT_GT(first_columns.size(), 10u);
    EXPECT_NE(unpredictable_seed(), unpredictable_seed());
}

TEST(ResetGame, PutsAMessyStateBackToTheStart)
{
    GameState state = make_start_state(5);
    state.bird_y = -40.25;
    state.bird_velocity = 12.5;
    state.bird_hitbox = {100, -41, 50, 50};
    state.pipes = {{-95, 60, 0, true}, {205, 300, 2, false}, {505, 50, 1, false}};
    state.score = 17;
    state.game_over = true;
    state.game_active = true;
    state.running = false;

    reset_game(state);

    EXPECT_EQ(state.bird_y, 275);
    EXPECT_EQ(state.bird_velocity, 0);
    EXPECT_EQ(state.bird_hitbox, (Rect{100, 275, 50, 50}));
    ASSERT_EQ(state.pipes.size(), 1u);
    EXPECT_EQ(state.pipes[0].x, 1300);
    EXPECT_FALSE(state.pipes[0].passed);
    EXPECT_EQ(state.score, 0);
    EXPECT_FALSE(state.game_over);
    EXPECT_FALSE(state.game_active);
    EXPECT_FALSE(state.running) << "reset_game must leave running alone";
}

TEST(BirdRow, RoundsDownAboveAndOnThePicture)
{
    EXPECT_EQ(bird_row(275.0), 275);
    EXPECT_EQ(bird_row(274.7), 274);
    EXPECT_EQ(bird_row(0.2), 0);
    EXPECT_EQ(bird_row(-0.2), -1);
}

}  // namespace
}  // namespace skimwing
