// Choosing the renderer at start-up: the graphics processor where there is
// one, and SDL's software renderer where there is none, writing straight
// into the window's framebuffer where the video driver has one
// (video_driver_has_framebuffer, window_system.hpp).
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
#pragma once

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

// Makes SDL's accelerated renderer on a hidden window, exactly as the game
// would, and says what it turned out to be. What a renderer probe runs,
// with SDL not yet started; it leaves SDL running.
GraphicsVerdict ask_sdl_for_acceleration();

// Waits for the probe's answer and makes the renderer for `window` that it
// points to: the accelerated one, or the software one with SDL told to keep
// its window framebuffer off OpenGL where the video driver has a framebuffer
// of its own (where it has none, SDL backs one with a texture).
// Falls back to the software renderer when the accelerated one cannot be
// made. Sets `path` to the path taken.
// On failure returns nullptr with the reason.
SDL_Renderer* create_chosen_renderer(SDL_Window* window, RendererProbe* probe, RendererPath& path,
                                     std::string& error);

// The verdict a probe's child answered with (a byte, an exit status):
// no_acceleration for anything but the other two verdicts, such as the
// status of a child that crashed.
GraphicsVerdict known_verdict(long answer);

// True when an OpenGL renderer string (GL_RENDERER) names a software
// rasteriser, or is missing.
bool names_software_rasteriser(const char* gl_renderer);

}  // namespace skimwing
