#include "backing_size.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace skimwing {
namespace {

// A stretch of game frames: `frames` of them, every `late_every`-th late
// (0: none).
struct Stretch {
    int frames;
    int late_every;
};

constexpr int SECOND = JUDGED_FRAMES;

ResolutionSteps play(ResolutionSteps steps, const std::vector<Stretch>& stretches, int lowest)
{
    for (const Stretch& stretch : stretches) {
        for (int i = 1; i <= stretch.frames; ++i) {
            const bool late = stretch.late_every > 0 && i % stretch.late_every == 0;
            steps = next_resolution_step(steps, late, lowest);
        }
    }
    return steps;
}

struct StepCase {
    const char* what;
    int start_step;
    int lowest;
    std::vector<Stretch> stretches;
    int step;
    int wait_seconds;
};

TEST(ResolutionSteps, StepDownWhenLateUpWhenCalm)
{
    const int wait = FIRST_WAIT_SECONDS * SECOND;
    const int settle = SETTLING_FRAMES;
    const std::vector<StepCase> cases{
        {"on time stays sharp", 0, 4, {{60 * SECOND, 0}}, 0, FIRST_WAIT_SECONDS},
        {"one stray late frame a second is calm",
         0,
         4,
         {{60 * SECOND, SECOND}},
         0,
         FIRST_WAIT_SECONDS},
        {"two late in a second step down at once",
         0,
         4,
         {{SECOND / 2, SECOND / 4}},
         1,
         FIRST_WAIT_SECONDS},
        {"late all along sinks to the lowest and no further",
         0,
         4,
         {{30 * SECOND, 2}},
         4,
         FIRST_WAIT_SECONDS},
        {"no steps where the picture is at its own size",
         0,
         0,
         {{30 * SECOND, 2}},
         0,
         FIRST_WAIT_SECONDS},
        {"calm seconds after a step down try one up",
         2,
         4,
         {{settle + wait, 0}},
         1,
         FIRST_WAIT_SECONDS},
        {"one calm second short of that stays",
         2,
         4,
         {{settle + wait - SECOND, 0}},
         2,
         FIRST_WAIT_SECONDS},
        {"a lateness between resets the calm",
         2,
         4,
         {{settle + wait - SECOND, 0}, {2, 1}, {settle + wait - SECOND, 0}},
         3,
         FIRST_WAIT_SECONDS},
        {"a try that fails soon doubles the wait",
         1,
         4,
         {{settle + wait, 0}, {settle + 2, 1}},
         1,
         2 * FIRST_WAIT_SECONDS},
        {"and the next try comes after the doubled wait",
         1,
         4,
         {{settle + wait, 0}, {settle + 2, 1}, {settle + 2 * wait - SECOND, 0}},
         1,
         2 * FIRST_WAIT_SECONDS},
        {"... and not before",
         1,
         4,
         {{settle + wait, 0}, {settle + 2, 1}, {settle + 2 * wait, 0}},
         0,
         2 * FIRST_WAIT_SECONDS},
        {"a try that held brings the first wait back",
         2,
         4,
         {{settle + wait, 0},
          {settle + 2, 1},
          {settle + 2 * wait, 0},
          {settle + TRIAL_SECONDS * SECOND, 0}},
         0,
         FIRST_WAIT_SECONDS},
        {"a canvas grown smaller takes its lowest step",
         4,
         2,
         {{SECOND, 0}},
         2,
         FIRST_WAIT_SECONDS},
    };
    for (const StepCase& c : cases) {
        ResolutionSteps start;
        start.step = c.start_step;
        start.settling = SETTLING_FRAMES;
        const ResolutionSteps end = play(start, c.stretches, c.lowest);
        EXPECT_EQ(end.step, c.step) << c.what;
        EXPECT_EQ(end.wait_seconds, c.wait_seconds) << c.what;
    }
}

TEST(ResolutionSteps, TheWaitAfterFailedTriesHasAnEnd)
{
    ResolutionSteps steps;
    steps.step = 1;
    for (int tries = 0; tries < 10; ++tries) {
        for (int frame = 0; steps.step == 1 && frame <= (LONGEST_WAIT_SECONDS + 1) * SECOND;
             ++frame) {
            steps = next_resolution_step(steps, false, 3);
        }
        ASSERT_EQ(steps.step, 0) << "try " << tries;
        steps = play(steps, {{SETTLING_FRAMES + 2, 1}}, 3);
        ASSERT_EQ(steps.step, 1) << "try " << tries;
    }
    EXPECT_EQ(steps.wait_seconds, LONGEST_WAIT_SECONDS);
}

struct SizeCase {
    const char* what;
    double css_w;
    double css_h;
    double ratio;
    double cap;
    DeviceSize full;
    int lowest;
};

TEST(BackingSize, FromTheDevicesPixelsDownToThePicturesOwn)
{
    constexpr double CAP = 2000.0 * 1100.0;
    const std::vector<SizeCase> cases{
        {"the picture's own size", 1000, 550, 1, CAP, {1000, 550}, 0},
        {"smaller than the picture", 500, 275, 1, CAP, {500, 275}, 0},
        {"1920 x 1080 at 1", 1920, 1056, 1, CAP, {1920, 1056}, 4},
        {"a phone upright at 3: the picture's pixels, under the cap",
         390,
         214.5,
         3,
         CAP,
         {1170, 644},
         1},
        {"a tablet upright at 2, capped in the picture's shape",
         1024,
         563.2,
         2,
         CAP,
         {1999, 1100},
         4},
        {"without a cap", 1024, 563.2, 2, 0, {2048, 1126}, 5},
    };
    for (const SizeCase& c : cases) {
        const DeviceSize full = device_size(c.css_w, c.css_h, c.ratio, c.cap);
        EXPECT_EQ(full.w, c.full.w) << c.what;
        EXPECT_EQ(full.h, c.full.h) << c.what;
        const int lowest = lowest_resolution_step(full.w);
        EXPECT_EQ(lowest, c.lowest) << c.what;
        for (int step = 1; step <= lowest; ++step) {
            const DeviceSize at = size_at_step(full, step);
            EXPECT_LT(at.w, size_at_step(full, step - 1).w) << c.what << ", step " << step;
            EXPECT_NEAR(static_cast<double>(at.h) / at.w, static_cast<double>(full.h) / full.w,
                        0.002)
                << c.what << ", step " << step;
        }
        EXPECT_EQ(size_at_step(full, lowest).w, std::min(full.w, WIDTH)) << c.what;
        EXPECT_EQ(size_at_step(full, lowest + 1).w, size_at_step(full, lowest).w) << c.what;
    }
}

}  // namespace
}  // namespace skimwing
