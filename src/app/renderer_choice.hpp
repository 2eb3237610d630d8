// Choosing the renderer at start-up: the graphics processor where there is
// one, and SDL's software renderer where there is none, writing straight
// into the window's framebuffer where the video driver has one
// (video_driver_has_framebuffer, video_driver.hpp).
//
// Where OpenGL runs on a software rasteriser (Mesa's llvmpipe on a machine
// without a graphics processor, or under a virtual window system), SDL's default
// OpenGL renderer costs several times the CPU of its software renderer for
// the same picture, and loading the rasteriser alone costs some 70 MB of
// memory that stays for the whole run. So the question "would the
// accelerated renderer run on a real graphics processor here?" is asked by
// a renderer probe (renderer_probe.hpp; where it would cost the game that
// memory, a short-lived child process, which pays that price and exits);
// the game itself only ever loads the renderer it keeps.
//
// Where the video driver has no framebuffer of its own, SDL would back the
// software renderer's window with a window-sized streaming texture: each
// frame the picture stretched to the whole screen in software, uploaded,
// and sampled again by the rasteriser, several times the CPU of the same
// picture on X11. There the software renderer draws into a WIDTH x HEIGHT
// surface instead, and the window's accelerated renderer uploads those
// pixels into one small texture and scales it (ScaledSurface); or, where
// the window system scales a picture as it composes the screen
// (compositor_picture.hpp), the surface goes to it as it is, and the
// window's renderer only draws the bars.
#pragma once

#include "compositor_picture.hpp"
#include "renderer_probe.hpp"

#include <SDL.h>

#include <string>

namespace skimwing {

enum class RendererPath {
    none,               // no renderer chosen yet
    accelerated,        // SDL's accelerated renderer, on a real graphics processor
    software,           // SDL's software renderer: OpenGL would be a software rasteriser here
    software_fallback,  // SDL's software renderer: no accelerated renderer can be made here
};

// The software renderer's picture where the window has no framebuffer of
// its own: what it draws into, and the window's renderer that shows it.
struct ScaledSurface {
    SDL_Surface* pixels = nullptr;            // WIDTH x HEIGHT, drawn by the software renderer
    SDL_Renderer* window_renderer = nullptr;  // the window's accelerated renderer
    SDL_Texture* texture = nullptr;           // WIDTH x HEIGHT, streamed from `pixels`
    // Where the window system scales the picture itself: its way there; the
    // window's renderer then only draws the bars, and there is no `texture`.
    CompositorPicture* compositor = nullptr;
};

// The pixel format `window`'s renderer, made for `path`, draws in: the
// software renderer's surface (the window's framebuffer, or `scaled`'s
// picture where the window has none), or the window's own format for the
// accelerated renderer.
Uint32 drawn_pixel_format(SDL_Window* window, RendererPath path, const ScaledSurface& scaled);

// How many raster threads a software rasteriser should use to scale the
// picture to a screen of w x h pixels on `cpus` processors: one for each
// started 1.5 million pixels (one leaves only a few ms to spare at 1920 x
// 1080), never more than there are processors, at least one.
int raster_threads_for(int w, int h, int cpus);

// Makes SDL's accelerated renderer on a hidden window, exactly as the game
// would, and says what it turned out to be. What a renderer probe runs,
// with SDL not yet started; it leaves SDL running.
GraphicsVerdict ask_sdl_for_acceleration();

// Waits for the probe's answer and makes the renderer for `window` that it
// points to: the accelerated one, or the software one with SDL told to keep
// its window framebuffer off OpenGL where the video driver has a framebuffer
// of its own; where it has none, the software one on `scaled`'s surface
// (or, when that cannot be made, on the framebuffer SDL backs with a
// texture). Falls back to the software renderer when the accelerated one
// cannot be made. Sets `path` to the path taken.
// On failure returns nullptr with the reason.
SDL_Renderer* create_chosen_renderer(SDL_Window* window, RendererProbe* probe, RendererPath& path,
                                     ScaledSurface& scaled, std::string& error);

// Lays what the software renderer drew on `scaled`'s surface on the
// window: uploads it and scales it onto black bars, for present_scaled;
// where the window system scales the surface itself, paints only the
// bars, and only when `bars` says they need it.
void lay_scaled(const ScaledSurface& scaled, bool bars);

// Shows what lay_scaled made: hands the surface to the window system where
// it scales it, after `renderer`'s present (the software renderer drawing
// on the surface: its present shows nothing, but finishes its drawing),
// and presents the window's renderer where it painted anything.
void present_scaled(SDL_Renderer* renderer, const ScaledSurface& scaled, bool bars);

// Frees what create_chosen_renderer made for `scaled`, once the software
// renderer drawing on its surface is gone. Safe on an empty one.
void free_scaled_surface(ScaledSurface& scaled);

// The verdict a probe's child answered with (a byte, an exit status):
// no_acceleration for anything but the other two verdicts, such as the
// status of a child that crashed.
GraphicsVerdict known_verdict(long answer);

// True when an OpenGL renderer string (GL_RENDERER) names a software
// rasteriser, or is missing.
bool names_software_rasteriser(const char* gl_renderer);

}  // namespace skimwing
