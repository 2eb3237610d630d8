// Choosing the renderer at start-up: the graphics processor where there is
// one, and SDL's software renderer where there is none, writing straight
// into the window's framebuffer where the video driver has one (X11).
//
// Where OpenGL runs on a software rasteriser (Mesa's llvmpipe on a machine
// without a graphics processor, or under a virtual X server), SDL's default
// OpenGL renderer costs several times the CPU of its software renderer for
// the same picture, and loading the rasteriser alone costs some 70 MB of
// memory that stays for the whole run. So the question "would OpenGL be a
// real graphics processor here?" is asked by a short-lived child process,
// which pays that price and exits; the game itself only ever loads the
// renderer it keeps.
#pragma once

#include <SDL.h>

#include <string>
#include <sys/types.h>

namespace skimwing {

enum class RendererPath {
    none,               // no renderer chosen yet
    accelerated,        // SDL's accelerated renderer, on a real graphics processor
    software,           // SDL's software renderer: OpenGL would be a software rasteriser here
    software_fallback,  // SDL's software renderer: no accelerated renderer can be made here
};

// The child process asking the question, from its start until its answer
// has been read.
struct RendererProbe {
    pid_t child = -1;
    int answer = -1;  // read end of the pipe the child answers through
};

// Starts the probe. Must be called before SDL_Init, while the process has no
// connection to the window system and no threads: the child makes its own.
// When it cannot be started (or SDL's video is already running), the
// answer is "no accelerated renderer".
RendererProbe start_renderer_probe();

// Waits for the probe's answer (a few seconds at most: a child that hangs
// is killed), and makes the renderer for `window` that it points to: the
// accelerated one, or the software one with SDL told to keep its window
// framebuffer off OpenGL where the video driver has a framebuffer of its
// own (on Wayland, which has none, over SDL's texture-backed one). Falls
// back to the software renderer when the
// accelerated one cannot be made. Sets `path` to the path taken. On failure
// returns nullptr with the reason.
SDL_Renderer* create_chosen_renderer(SDL_Window* window, RendererProbe& probe, RendererPath& path,
                                     std::string& error);

// Ends the probe if it still runs and reaps the child; safe to call twice.
void stop_renderer_probe(RendererProbe& probe);

// True when an OpenGL renderer string (GL_RENDERER) names a software
// rasteriser, or is missing.
bool names_software_rasteriser(const char* gl_renderer);

}  // namespace skimwing
