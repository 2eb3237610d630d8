#include "clock.hpp"
#include "frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace skimwing {
namespace {

constexpr Nanoseconds MS = 1'000'000;
constexpr Nanoseconds US = 1'000;

// The main loop against a pretend clock: frame i takes `work(i)` and
// presents at its end (or at earliest_present), then sleeps until the pacer's moment and wakes
// `late(i)` after it (a sleep whose moment has passed returns at once, late
// or not). Returns the moment each frame started, the first at t0, and at
// the end the moment the frame after the last would start; and in
// `presents` the moment each frame presented.
template <typename Work, typename Late>
std::vector<Nanoseconds> frame_starts(int frames, Work work, Late late,
                                      std::vector<Nanoseconds>* presents = nullptr)
{
    const Nanoseconds t0 = 5 * ONE_SECOND;  // any point of the monotonic clock
    Nanoseconds now = t0;
    FramePacer pacer = start_pacer(now);
    std::vector<Nanoseconds> starts;
    for (int i = 0; i < frames; ++i) {
        const Nanoseconds started = now;
        starts.push_back(started);
        // The frame's work up to its present, the wait for its moment if
        // it came that soon, and the present itself at the end.
        now = std::max(now + work(i), earliest_present(pacer));
        if (presents != nullptr) {
            presents->push_back(now);
        }
        const Nanoseconds moment = next_frame_start(pacer, started, now);
        now = std::max(now, moment + late(i));
    }
    starts.push_back(now);
    return starts;
}

std::vector<Nanoseconds> steady_starts(int frames, Nanoseconds work, Nanoseconds late)
{
    return frame_starts(
        frames, [=](int) { return work; }, [=](int) { return late; });
}

// Fails where any FPS + 1 moments fall within one second.
void expect_at_most_fps_in_any_second(const std::vector<Nanoseconds>& moments)
{
    for (std::size_t i = 0; i + FPS < moments.size(); ++i) {
        ASSERT_GE(moments[i + FPS] - moments[i], ONE_SECOND) << "frames " << i << " to " << i + FPS;
    }
}

TEST(FramePacer, SixHundredFramesTakeTenSecondsAndBarelyMore)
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
        {"every sleep wakes a little late", 2 * MS, 20 * US},
        {"every sleep wakes as late as a sleep usually does", 2 * MS, 300 * US},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Nanoseconds> starts = steady_starts(600, c.work, c.late);
        const Nanoseconds took = starts.back() - starts.front();
        EXPECT_GE(took, 10 * ONE_SECOND);
        // Usual lateness does not add up from frame to frame: the schedule
        // keeps its moments, and the one-second rule costs at most one
        // wake-up's lateness a second.
        // (The first frame has no other to compare with: it counts as late
        // and moves the schedule by its length, once.)
        EXPECT_LE(took, 10 * ONE_SECOND + c.work + 10 * c.late + 2 * US);
        expect_at_most_fps_in_any_second(starts);
    }
}

TEST(FramePacer, NeverMoreThanSixtyFramesOrPresentsInAnySecond)
{
    struct Case {
        const char* name;
        Nanoseconds (*work)(int);
        Nanoseconds (*late)(int);
    };
    const Case cases[] = {
        {"uneven work up to a whole interval, now and then much longer",
         [](int i) { return i % 200 == 150 ? 40 * MS : (i * 7 % 17) * MS; },
         [](int) { return Nanoseconds{0}; }},
        // A busy machine: most wake-ups on time, some a few ms late, each
        // below or above what counts as late.
        {"wake-ups late by varying amounts", [](int) { return MS / 2; },
         [](int i) { return i % 7 == 3 ? (i % 11) * MS : (i % 5) * 100 * US; }},
        {"one wake-up late by just under what counts as late", [](int) { return MS / 2; },
         [](int i) { return i == 30 ? LATE_PRESENT : Nanoseconds{0}; }},
        {"slow frames among quick ones", [](int i) { return i % 3 == 0 ? 15 * MS : MS / 4; },
         [](int i) { return (i % 4) * 250 * US; }},
        // A busy window system: now and then a present is held up for a
        // few ms inside its frame, after which the next frames present on
        // time.
        {"presents held up inside their frames",
         [](int i) { return i % 13 == 5 ? MS / 2 + (i % 7) * MS : MS / 2; },
         [](int i) { return (i % 3) * 20 * US; }},
        // And frames quicker than all of the second before them.
        {"one frame far quicker than the second before it",
         [](int i) { return i == 90 ? MS / 4 : 3 * MS; }, [](int) { return Nanoseconds{0}; }},
        {"work that varies a little and now and then drops",
         [](int i) { return i % 97 == 0 ? MS / 4 : 3 * MS + (i * 37 % 11) * 20 * US; },
         [](int i) { return (i % 5) * 15 * US; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Nanoseconds> presents;
        expect_at_most_fps_in_any_second(frame_starts(3000, c.work, c.late, &presents));
        expect_at_most_fps_in_any_second(presents);
    }
}

TEST(FramePacer, AfterALateOneTheNextFrameStartsAFullIntervalLaterWithoutABurst)
{
    const int late_one = 90;  // after a second of frames, whose lengths the pacer knows
    struct Case {
        const char* name;
        Nanoseconds work;  // of the late one; every other frame takes 1 ms
        Nanoseconds late;  // its wake-up
    };
    const Case cases[] = {
        {"a stopped process wakes 5 s late", MS, 5 * ONE_SECOND},
        {"a busy machine wakes it 9.5 ms late", MS, 9'500 * US},
        {"late by a whole interval", MS, FRAME_INTERVAL},
        {"late, and slow to present after the wait", 6 * MS, 3 * MS},
        {"a stopped window system holds the present for 5 s", 5 * ONE_SECOND, 0},
        {"a frame of 200 ms", 200 * MS, 0},
        {"a frame just longer than an interval", FRAME_INTERVAL + 1, 0},
        {"a present held up 13 ms by a busy machine", 13 * MS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The late wake-up is the one that starts frame late_one.
        const std::vector<Nanoseconds> starts = frame_starts(
            150, [&](int i) { return i == late_one ? c.work : MS; },
            [&](int i) { return i == late_one - 1 ? c.late : Nanoseconds{0}; });
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            SCOPED_TRACE(i);
            const Nanoseconds gap = starts[i + 1] - starts[i];
            if (i + 1 == late_one) {
                EXPECT_EQ(gap, FRAME_INTERVAL + c.late);
            } else if (i == late_one) {
                // Timed so that the next present, 1 ms into its frame, comes
                // a full interval after the late one's.
                EXPECT_EQ(gap, std::max(c.work - MS + FRAME_INTERVAL, FRAME_INTERVAL));
            } else {
                // Nothing is made up afterwards: the schedule goes on from
                // the late frame.
                EXPECT_EQ(gap, FRAME_INTERVAL);
            }
        }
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
    sleep_until(before - ONE_SECOND);
    sleep_until(before);
    EXPECT_GE(monotonic_now(), before);
}

}  // namespace
}  // namespace skimwing
