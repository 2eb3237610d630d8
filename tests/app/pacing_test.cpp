#include "pacing.hpp"
#include "platform.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace skimwing {
namespace {

constexpr Nanoseconds MS = 1'000'000;
constexpr Nanoseconds SECOND = 1'000'000'000;

// The main loop against a pretend clock: each frame takes `work(i)`, then
// sleeps until the pacer's moment and wakes `late` after it. Returns the
// moment each frame started, the first at `t0`.
template <typename Work>
std::vector<Nanoseconds> frame_starts(int frames, Work work, Nanoseconds late = 0)
{
    const Nanoseconds t0 = 5 * SECOND;  // any point of the monotonic clock
    Nanoseconds now = t0;
    FramePacer pacer = start_pacer(now);
    std::vector<Nanoseconds> starts;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        now += work(i);
        const Nanoseconds moment = next_frame_start(pacer, now);
        if (moment > now) {
            now = moment + late;
        }
    }
    starts.push_back(now);  // the frame after the last
    return starts;
}

TEST(Pacing, SixHundredFramesTakeTenSecondsAndBarelyMore)
{
    struct Case {
        const char* name;
        Nanoseconds work;
        Nanoseconds late;
    };
    const Case cases[] = {
        {"no work", 0, 0},
        {"some work", 7 * MS, 0},
        {"work of almost a whole frame", FRAME_INTERVAL - 1, 0},
        {"every sleep wakes a little late", 2 * MS, 300'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Nanoseconds> starts = frame_starts(
            600, [&](int) { return c.work; }, c.late);
        const Nanoseconds took = starts.back() - starts.front();
        EXPECT_GE(took, 10 * SECOND);
        // Late wake-ups do not add up: the schedule stays on its deadlines.
        EXPECT_LT(took, 10 * SECOND + MS);
    }
}

TEST(Pacing, NeverMoreThanSixtyFrameStartsInAnySecond)
{
    // Frames of uneven length up to a whole interval, and now and then one
    // much longer.
    const std::vector<Nanoseconds> starts =
        frame_starts(3000, [](int i) { return i % 200 == 150 ? 40 * MS : (i * 7 % 17) * MS; });
    for (std::size_t i = 0; i + FPS < starts.size(); ++i) {
        ASSERT_GE(starts[i + FPS] - starts[i], SECOND) << "frames " << i << " to " << i + FPS;
    }
}

TEST(Pacing, AfterAStallFramesFollowAtTheNormalIntervalWithoutABurst)
{
    const int stalled = 30;
    const std::vector<Nanoseconds> starts =
        frame_starts(90, [](int i) { return i == stalled ? 200 * MS : MS; });
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        SCOPED_TRACE(i);
        const Nanoseconds gap = starts[i + 1] - starts[i];
        // The frame after the stall starts at once, and the schedule
        // restarts from there: nothing is made up.
        EXPECT_EQ(gap, i == stalled ? 200 * MS : FRAME_INTERVAL);
    }
}

// The system's own wait, on the real clock: a frame may start a little
// late, never early. Spans below, at and above a millisecond, the
// granularity of the plainest timers, and a whole frame.
TEST(SleepUntil, NeverWakesBeforeTheMomentAndPastMomentsDoNotWait)
{
    for (const Nanoseconds span : {Nanoseconds{50'000}, MS, 1'500'000 + MS, FRAME_INTERVAL}) {
        for (int i = 0; i < 20; ++i) {
            const Nanoseconds moment = monotonic_now() + span;
            sleep_until(moment);
            const Nanoseconds woke = monotonic_now();
            ASSERT_GE(woke, moment) << "span " << span << " ns, try " << i;
        }
    }
    const Nanoseconds before = monotonic_now();
    sleep_until(before - SECOND);
    sleep_until(before);
    EXPECT_GE(monotonic_now(), before);
}

}  // namespace
}  // namespace skimwing
