#include "animation_frame_pacer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace skimwing {
namespace {

constexpr Nanoseconds MS = 1'000'000;
constexpr Nanoseconds CLOCK_STEP = 100'000;  // what a browser's clock shows

// A display's animation frames, as the page sees their timestamps: every
// `period` from t0, moved by `jitter(i)`, read on a clock of 100 us steps.
// Returns the timestamps of the animation frames that ran a game frame.
template <typename Jitter>
std::vector<Nanoseconds> game_frames(double hertz, int animation_frames, Jitter jitter)
{
    const Nanoseconds t0 = 5'000 * MS;  // any point of the page's clock
    AnimationFramePacer pacer = start_animation_frame_pacer(t0);
    std::vector<Nanoseconds> starts;
    for (int i = 0; i < animation_frames; ++i) {
        const auto exact = t0 + static_cast<Nanoseconds>(std::llround(i * 1e9 / hertz)) + jitter(i);
        const Nanoseconds now = exact / CLOCK_STEP * CLOCK_STEP;
        if (game_frame_due(pacer, now)) {
            starts.push_back(now);
        }
    }
    return starts;
}

Nanoseconds steady(int)
{
    return 0;
}

// Never more than FPS game frames in any second, as far as the browser's
// clock can tell.
void expect_at_most_fps_a_second(const std::vector<Nanoseconds>& starts)
{
    for (std::size_t i = 0; i + FPS < starts.size(); ++i) {
        ASSERT_GE(starts[i + FPS] - starts[i], ONE_SECOND - COARSE_CLOCK_SLACK)
            << "game frames " << i << " to " << i + FPS;
    }
}

TEST(AnimationFramePacer, SixtyGameFramesASecondOnDisplaysOfAnyFasterRate)
{
    struct Case {
        double hertz;
        std::size_t fewest;  // game frames in 10 s of animation frames
    };
    // A display a hair faster than 60 Hz must skip a frame now and then to
    // keep the cap; one exactly at 60 Hz loses none.
    const Case cases[] = {{60, 600},  {60.02, 585}, {75, 599}, {120, 599},
                          {144, 599}, {165, 599},   {240, 599}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        const std::vector<Nanoseconds> starts =
            game_frames(c.hertz, static_cast<int>(10 * c.hertz), steady);
        EXPECT_GE(starts.size(), c.fewest);
        EXPECT_LE(starts.size(), 600U);
        expect_at_most_fps_a_second(starts);
    }
}

TEST(AnimationFramePacer, OnA120HertzDisplayEveryOtherFrameRunsAGameFrame)
{
    const std::vector<Nanoseconds> starts = game_frames(120, 1200, steady);
    ASSERT_EQ(starts.size(), 600U);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(starts[i + 1] - starts[i]),
                    static_cast<double>(FRAME_INTERVAL), static_cast<double>(CLOCK_STEP));
    }
}

TEST(AnimationFramePacer, ASixtyHertzDisplayWhoseFramesComeEarlyOrLateKeepsSixty)
{
    struct Case {
        const char* name;
        Nanoseconds (*jitter)(int);
    };
    const Case cases[] = {
        {"every other frame 2 ms early",
         [](int i) -> Nanoseconds { return i % 2 == 0 ? 0 : -2 * MS; }},
        {"early and late by up to 1 ms",
         [](int i) -> Nanoseconds { return (i * 7 % 11 - 5) * MS / 5; }},
        {"all of them 0.3 ms early", [](int i) -> Nanoseconds { return i == 0 ? 0 : -300'000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Nanoseconds> starts = game_frames(60, 600, c.jitter);
        // A frame held back by the cap runs at the next animation frame.
        EXPECT_GE(starts.size(), 590U);
        expect_at_most_fps_a_second(starts);
    }
}

TEST(AnimationFramePacer, ADisplaySlowerThanSixtyRunsAGameFrameInEachOfItsFrames)
{
    for (const double hertz : {30.0, 50.0, 59.0}) {
        SCOPED_TRACE(hertz);
        const std::vector<Nanoseconds> starts =
            game_frames(hertz, static_cast<int>(10 * hertz), steady);
        EXPECT_EQ(starts.size(), static_cast<std::size_t>(10 * hertz));
    }
}

TEST(AnimationFramePacer, AfterAStallTheGameGoesOnAtTheNormalRateWithoutABurst)
{
    // A 120 Hz display whose page was stalled for 200 ms after 1 s.
    const int stalled_from = 120;
    const int stalled_frames = 24;
    const std::vector<Nanoseconds> starts = game_frames(120, 360, [](int i) -> Nanoseconds {
        return i >= stalled_from && i < stalled_from + stalled_frames
                   ? (stalled_from + stalled_frames - i) * 8'333'333
                   : 0;
    });
    std::size_t after = 0;
    while (starts[after] < starts.front() + 1'100 * MS) {
        ++after;
    }
    // The first game frame after the stall runs at once, and the schedule
    // restarts from there: every later one is one interval after the last.
    EXPECT_GT(starts[after] - starts[after - 1], 200 * MS);
    for (std::size_t i = after; i + 1 < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(starts[i + 1] - starts[i]),
                    static_cast<double>(FRAME_INTERVAL), static_cast<double>(CLOCK_STEP));
    }
}

}  // namespace
}  // namespace skimwing
