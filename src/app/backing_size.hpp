// The size of the canvas's own pixels in a web page, where the browser
// scales them to the canvas's place on the screen: the device's pixels
// where they can be had, fewer where frames would come late. Pure
// arithmetic, tested without a browser (tests/app).
//
// Resolution before frame rate: when game frames come late, the backing is
// lowered a step (the browser stretches it over the same place, so the
// picture stays where it is, only softer), down to the game's own WIDTH x
// HEIGHT; after some calm seconds one step up is tried, and kept unless
// frames come late again soon after, in which case the next try waits
// twice as long. A second with one late frame counts as calm: a collection
// or another tab's work is no reason to lose sharpness.
#pragma once

#include "frame_pacer.hpp"
#include "game/settings.hpp"

#include <algorithm>
#include <cmath>

namespace skimwing {

struct DeviceSize {
    int w = 0;
    int h = 0;
};

// A canvas of css_w x css_h CSS pixels in the device's pixels at `ratio`,
// shrunk in proportion to no more than `pixel_cap` pixels (0: no cap).
// Rounded to whole pixels, down where capped.
inline DeviceSize device_size(double css_w, double css_h, double ratio, double pixel_cap)
{
    const double w = css_w * ratio;
    const double h = css_h * ratio;
    if (pixel_cap > 0 && w * h > pixel_cap) {
        const double shrink = std::sqrt(pixel_cap / (w * h));
        return {static_cast<int>(std::floor(w * shrink)), static_cast<int>(std::floor(h * shrink))};
    }
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

// Each step down makes the backing's sides this much shorter (its pixels
// 0.7 as many): four steps from 1920 pixels wide to the picture's own 1000.
inline constexpr double RESOLUTION_STEP = 0.84;

// How many steps lead from a backing `full_w` pixels wide down to the
// picture's own WIDTH; none where it is no wider.
inline int lowest_resolution_step(int full_w)
{
    int steps = 0;
    for (double w = full_w; w > WIDTH + 0.5; w *= RESOLUTION_STEP) {
        ++steps;
    }
    return steps;
}

// The backing at `step` below `full`: its sides RESOLUTION_STEP shorter a
// step, the lowest step WIDTH wide, the shape kept.
inline DeviceSize size_at_step(DeviceSize full, int step)
{
    if (step <= 0 || full.w <= WIDTH) {
        return full;
    }
    double shrink = 1;
    for (int i = 0; i < step; ++i) {
        shrink *= RESOLUTION_STEP;
    }
    shrink = std::max(shrink, static_cast<double>(WIDTH) / full.w);
    return {static_cast<int>(std::lround(full.w * shrink)),
            static_cast<int>(std::lround(full.h * shrink))};
}

// A game frame is late when it starts this long or more after the one
// before: on a 60 Hz display one that missed an animation frame comes 33 ms
// after, where on time a 50 Hz display's come 20 ms apart and a 144 Hz
// one's 13.9 or 20.8.
inline constexpr Nanoseconds LATE_GAP = FRAME_INTERVAL * 3 / 2;
// Frames are judged a second at a time; this many late ones within it step
// down at once.
inline constexpr int JUDGED_FRAMES = FPS;
inline constexpr int LATE_TO_STEP_DOWN = 2;
// After a change of size, a few frames that still pay for the old one are
// not judged; nor is the first second after the frames start (the page
// still loading its last parts, the renderer its first textures).
inline constexpr int SETTLING_FRAMES = 10;
inline constexpr int START_SETTLING_FRAMES = FPS;
// Calm seconds at a step before one step up is tried: at first, and at most
// after tries that failed, each of which doubles it. A try fails when a step
// down comes within TRIAL_SECONDS of it.
inline constexpr int FIRST_WAIT_SECONDS = 4;
inline constexpr int LONGEST_WAIT_SECONDS = 64;
inline constexpr int TRIAL_SECONDS = 4;

struct ResolutionSteps {
    int step = 0;                          // 0 the full resolution, each one a step lower
    int frames = 0;                        // judged in this second
    int late = 0;                          // of them late
    int settling = START_SETTLING_FRAMES;  // frames still left unjudged
    int calm_seconds = 0;
    int since_step_up = TRIAL_SECONDS;  // seconds, counted up to TRIAL_SECONDS
    int wait_seconds = FIRST_WAIT_SECONDS;
};

// The steps after one more game frame, `late` or not, where the lowest step
// is `lowest_step` (lowest_resolution_step; it changes with the canvas).
inline ResolutionSteps next_resolution_step(ResolutionSteps steps, bool late, int lowest_step)
{
    const auto restart = [&steps](int settling) {
        steps.frames = 0;
        steps.late = 0;
        steps.calm_seconds = 0;
        steps.settling = settling;
    };
    if (steps.step > lowest_step) {
        steps.step = lowest_step;
        restart(SETTLING_FRAMES);
    }
    if (steps.settling > 0) {
        --steps.settling;
        return steps;
    }
    ++steps.frames;
    steps.late += late ? 1 : 0;
    if (steps.late >= LATE_TO_STEP_DOWN) {
        if (steps.step == lowest_step) {
            restart(0);
            return steps;
        }
        ++steps.step;
        if (steps.since_step_up < TRIAL_SECONDS) {
            steps.wait_seconds = std::min(steps.wait_seconds * 2, LONGEST_WAIT_SECONDS);
            steps.since_step_up = TRIAL_SECONDS;
        }
        restart(SETTLING_FRAMES);
        return steps;
    }
    if (steps.frames < JUDGED_FRAMES) {
        return steps;
    }
    steps.frames = 0;
    steps.late = 0;
    ++steps.calm_seconds;
    if (steps.since_step_up < TRIAL_SECONDS && ++steps.since_step_up == TRIAL_SECONDS) {
        steps.wait_seconds = FIRST_WAIT_SECONDS;  // the try held
    }
    if (steps.step > 0 && steps.calm_seconds >= steps.wait_seconds) {
        --steps.step;
        steps.since_step_up = 0;
        restart(SETTLING_FRAMES);
    }
    return steps;
}

}  // namespace skimwing
