// Whole seeded games, played frame by frame the way the main loop does.
#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"
#include "invariants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace skimwing {
namespace {

using testing::autopilot_frame;
using testing::autopilot_wants_flap;
using testing::broken_invariant;
using testing::space_frame;

struct FrameRecord {
    std::size_t columns;
    int first_x;
    int newest_x;
    int score;
};

// Starts a game with Space and lets the autopilot fly it for `frames` frames;
// record[n] is the world after frame n of the game (frame 1 is the frame
// whose Space started it).
std::vector<FrameRecord> autopilot_game(std::uint64_t seed, int frames)
{
    GameState state = make_start_state(seed);
    std::vector<FrameRecord> record(1);
    for (int frame = 1; frame <= frames; ++frame) {
        autopilot_frame(state, frame == 1);
        EXPECT_TRUE(state.game_active) << "the autopilot crashed in frame " << frame;
        EXPECT_EQ(broken_invariant(state), "") << "frame " << frame;
        if (!state.game_active) {
            break;
        }
        record.push_back(
            {state.pipes.size(), state.pipes.front().x, state.pipes.back().x, state.score});
    }
    return record;
}

// The game's specified numbers, pinned: a changed setting fails this on
// purpose.
TEST(SeededGame, ColumnsArriveAndScoreOnTheSpecifiedFrames)
{
    const int frames = 1000;
    const std::vector<FrameRecord> record = autopilot_game(2026, frames);
    ASSERT_EQ(record.size(), std::size_t{frames} + 1);

    EXPECT_EQ(record[60].first_x, 1000);
    EXPECT_EQ(record[61].first_x, 995) << "the first column reaches the right edge";

    std::vector<int> spawn_frames;
    std::vector<int> point_frames;
    for (int frame = 2; frame <= frames; ++frame) {
        if (record[frame].newest_x > record[frame - 1].newest_x) {
            spawn_frames.push_back(frame);
            EXPECT_EQ(record[frame].newest_x, 990);
        }
        if (record[frame].score > record[frame - 1].score) {
            point_frames.push_back(frame);
        }
        EXPECT_LE(record[frame].columns, 4u);
    }
    ASSERT_GE(spawn_frames.size(), 10u);
    ASSERT_GE(point_frames.size(), 10u);
    for (std::size_t i = 0; i < spawn_frames.size(); ++i) {
        EXPECT_EQ(spawn_frames[i], 122 + 60 * static_cast<int>(i));
    }
    for (std::size_t i = 0; i < point_frames.size(); ++i) {
        EXPECT_EQ(point_frames[i], 261 + 60 * static_cast<int>(i));
    }
    EXPECT_EQ(std::max_element(record.begin(), record.end(),
                               [](auto& a, auto& b) { return a.columns < b.columns; })
                  ->columns,
              4u);
}

// The same, for the flap.
TEST(SeededGame, AFlapLiftsTheBirdTheSpecified44PixelsOver17Frames)
{
    for (double speed_before : {6.0, 0.0, -3.0}) {
        SCOPED_TRACE(speed_before);
        GameState state = make_start_state(5);
        handle_event(state, SPACE_PRESS);
        state.bird_velocity = speed_before;
        const double start = state.bird_y;
        space_frame(state, true);
        int rising_frames = 1;
        double previous = state.bird_y;
        for (;;) {
            space_frame(state, false);
            if (state.bird_y >= previous) {
                break;
            }
            previous = state.bird_y;
            ++rising_frames;
        }
        EXPECT_EQ(rising_frames, 17);
        EXPECT_NEAR(start - previous, 44.2, 1e-9);
    }
}

TEST(SeededGame, TheSameSeedAndPressesReplayTheSameGame)
{
    auto play = [](std::uint64_t seed) {
        GameState state = make_start_state(seed);
        for (int frame = 0; frame < 3000; ++frame) {
            autopilot_frame(state, frame % 23 == 0);
        }
        return state;
    };
    EXPECT_EQ(play(77), play(77));
    EXPECT_NE(play(77).pipes, play(78).pipes);
}

TEST(RandomPresses, ManyGamesKeepEveryInvariantInEveryFrame)
{
    Random presses{99};
    std::bernoulli_distribution press_space{0.08};
    std::bernoulli_distribution follow_autopilot{0.9};
    GameState state = make_start_state(123);
    int games = 0;
    for (int frame = 0; frame < 200000; ++frame) {
        const bool was_active = state.game_active;
        const bool press =
            follow_autopilot(presses) ? autopilot_wants_flap(state) : press_space(presses);
        space_frame(state, press || !state.game_active);
        games += !was_active && state.game_active;
        const std::string broken = broken_invariant(state);
        ASSERT_EQ(broken, "") << "frame " << frame;
    }
    EXPECT_GT(games, 100);
}

}  // namespace
}  // namespace skimwing
