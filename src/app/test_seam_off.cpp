// The game as players get it: no state is written, nothing is read from
// the environment, and the renderer probe asks as usual.
#include "test_seam.hpp"

namespace skimwing {

void start_test_seam() {}

void note_game_frame(const Game&, double) {}

bool test_asks_for_renderer(GraphicsVerdict&)
{
    return false;
}

bool test_keeps_full_backing()
{
    return false;
}

const char* test_device_folder()
{
    return "/dev";
}

bool test_scales_in_window()
{
    return false;
}

}  // namespace skimwing
