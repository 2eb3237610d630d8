// One pass of the desktops' main loop: the present of a frame quicker than
// the last FPS waits for the moment the pacer gives, in both ways a frame
// reaches the screen.
#include "desktop/paced_frame.hpp"
#include "game_frame.hpp"
#include "offscreen.hpp"

#include <gtest/gtest.h>

namespace skimwing {
namespace {

TEST(PresentFrame, ShowsNoSoonerThanThePacerLetsIt)
{
    for (const testing::Painting painting :
         {testing::Painting::straight, testing::Painting::apart}) {
        testing::Offscreen offscreen{WIDTH, HEIGHT, SDL_PIXELFORMAT_ARGB8888, nullptr, painting};
        ASSERT_TRUE(offscreen.ready()) << offscreen.error;
        PacedFrames frames = start_paced_frames(monotonic_now());
        // As if the last FPS frames had each run a moment and the oldest
        // ended a second less an interval ago: the next present may show
        // an interval from now.
        const Nanoseconds moment = monotonic_now() + FRAME_INTERVAL;
        frames.pacer.ends.fill(moment - ONE_SECOND);
        frames.pacer.lengths.fill(1);
        frames.pacer.known = frames.pacer.lengths.size();
        run_paced_frame(offscreen.game, frames);
        const FramePacer& pacer = frames.pacer;
        // The frame's end, just after its present.
        EXPECT_GE(pacer.ends[(pacer.oldest + pacer.ends.size() - 1) % pacer.ends.size()], moment);
    }
}

}  // namespace
}  // namespace skimwing
