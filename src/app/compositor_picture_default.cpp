// The systems whose window system scales nothing for the game: there the
// renderer's choice keeps its own ways to the screen.
#include "compositor_picture.hpp"

namespace skimwing {

CompositorPicture* open_compositor_picture(SDL_Window*)
{
    return nullptr;
}

bool show_compositor_picture(CompositorPicture*, const SDL_Surface*, int, int)
{
    return false;
}

void close_compositor_picture(CompositorPicture*) {}

}  // namespace skimwing
