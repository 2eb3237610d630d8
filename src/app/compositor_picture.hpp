// Where the window system composes the screen itself and can scale a
// surface as it does (a Wayland compositor offering viewports), the game's
// WIDTH x HEIGHT picture is handed to it as it is, to be shown letterboxed
// over the window, rather than scaled to the screen by the window's
// renderer. One implementation file per system; where there is no such
// window system, open_compositor_picture gives nullptr.
#pragma once

#include <SDL.h>

namespace skimwing {

struct CompositorPicture;  // the system's own

// For `window`, once its renderer is made (an OpenGL renderer may replace
// the window's surface): the way to hand the window system the picture,
// or nullptr where it cannot scale it. Asked by the renderer's choice,
// once, where the window has no framebuffer of its own.
CompositorPicture* open_compositor_picture(SDL_Window* window);

// Hands the window system `pixels` (WIDTH x HEIGHT, SDL_PIXELFORMAT_RGB888)
// to show scaled into the picture's letterboxed place in a window of
// window_w x window_h, at once. A changed place is taken up with the
// window's next present (its bars). False when the frame was left out,
// the window system still holding every buffer.
bool show_compositor_picture(CompositorPicture* picture, const SDL_Surface* pixels, int window_w,
                             int window_h);

// Frees it, before the window goes. Safe on nullptr.
void close_compositor_picture(CompositorPicture* picture);

}  // namespace skimwing
