// Skimwing: start-up, the frames, shutdown.
//
// One thread does everything. Each frame is composed (every pending event
// goes to the rules, the world advances one frame, the picture is painted)
// and presented; the system's frame driver (frames.hpp) waits so that no
// more than FPS frames show per second. All motion counts per frame, so a
// slow frame slows the game rather than making it jump.
#include "events.hpp"
#include "frames.hpp"
#include "game_frame.hpp"
#include "start_up.hpp"
#include "test_seam.hpp"

#include <SDL.h>

#include <string>

using namespace skimwing;

namespace {

// A failure's message, "FACILITY: DETAIL", with the detail replaced by what
// the system ran out of when that is why it failed.
std::string naming_any_shortage(const std::string& error)
{
    const std::string shortage = exhausted_resource();
    if (shortage.empty()) {
        return error;
    }
    return error.substr(0, error.find(": ")) + ": " + shortage;
}

void shut_down(Game& game)
{
    free_drawing(game);
    close_screen(game.screen);
}

}  // namespace

int main(int, char**)
{
    // Before anything opens a file: see open_standard_streams.
    if (!open_standard_streams()) {
        report_startup_error("cannot open the closed standard streams on the empty device");
        return 1;
    }
    start_test_seam();
    // As long as the frames: in a page that is beyond main, whose stack the
    // browser's frames do not keep (run_frames, frames.hpp).
    static Game game;
    std::string error;
    if (!open_screen(game.screen, error) ||
        !load_assets(game.screen.renderer, picture_format(game.screen), game.assets, error)) {
        report_startup_error(naming_any_shortage(error));
        shut_down(game);
        return 1;
    }
    open_event_filter(game.filter, game.screen.window);
    game.state = make_start_state(unpredictable_seed());

    run_frames(game);

    // The quit may be the window system's connection lost, not the player's.
    const std::string failure = game.filter.failure;
    if (!failure.empty()) {
        report_startup_error(failure);
    }
    shut_down(game);
    return failure.empty() ? 0 : 1;
}
