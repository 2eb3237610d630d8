// The page as players get it: no test hooks, the renderer chosen as usual.
#include "web_test_hooks.hpp"

namespace skimwing {

void note_animation_frame() {}

void note_game_frame(void*, double) {}

bool test_asks_for_renderer(GraphicsVerdict&)
{
    return false;
}

}  // namespace skimwing
