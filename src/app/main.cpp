// Skimwing: start-up, the frame loop, shutdown.
//
// One thread does everything. Each pass of the loop is one frame: every
// pending event goes to the rules, the world advances one frame, the
// picture is painted and shown, and the loop sleeps so that no more than
// FPS frames run per second. All motion counts per frame, so a slow frame
// slows the game rather than making it jump.
#include "assets.hpp"
#include "display.hpp"
#include "draw.hpp"
#include "events.hpp"
#include "frame_loop.hpp"
#include "pacing.hpp"

#include <cstdio>
#include <string>

using namespace skimwing;

namespace {

int fail(const std::string& error, Assets& assets, Display& display)
{
    std::fprintf(stderr, "skimwing: %s\n", error.c_str());
    free_assets(assets);
    close_display(display);
    return 1;
}

}  // namespace

int main()
{
    Display display;
    Assets assets;
    std::string error;
    if (!open_display(display, error) || !load_assets(display.renderer, assets, error)) {
        return fail(error, assets, display);
    }
    preload_key_text_converter();
    FramePacer clock = start_pacer(monotonic_now());
    GameState state = make_start_state(unpredictable_seed());
    ScoreLines lines;

    while (state.running) {
        run_frame(display, state, assets, lines, clock);
    }

    free_score_lines(lines);
    free_assets(assets);
    close_display(display);
    return 0;
}
