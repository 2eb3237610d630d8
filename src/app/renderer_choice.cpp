#include "renderer_choice.hpp"

#include "window_system.hpp"

#include <array>
#include <cstring>

namespace skimwing {

namespace {

constexpr unsigned GL_RENDERER = 0x1F01;
using GetString = const unsigned char* (*)(unsigned);

// SDL's video drivers that can show a window's pixels without any
// accelerated renderer: the window system's own where it can
// (video_driver_has_framebuffer), and the ones that show nothing. The
// others have no window framebuffer of their own: SDL makes one from a
// streaming texture of an accelerated renderer.
bool has_own_framebuffer(const char* driver)
{
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
            video_driver_has_framebuffer(driver));
}

SDL_Renderer* software_renderer(SDL_Window* window, std::string& error)
{
    // Where the driver has a framebuffer of its own, the software renderer
    // draws straight into it: without this, SDL backs the framebuffer with a
    // texture of its accelerated renderer, which is the software-rasterised
    // OpenGL again. Where it has none, that texture is the only
    // way to the screen; its renderer is the first accelerated one SDL
    // offers, which on Mesa's llvmpipe costs less per frame than drawing the
    // whole scene with it.
    const bool own = has_own_framebuffer(SDL_GetCurrentVideoDriver());
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, own ? "0" : "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
    }
    return renderer;
}

}  // namespace

GraphicsVerdict ask_sdl_for_acceleration()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return GraphicsVerdict::no_acceleration;
    }
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return GraphicsVerdict::no_acceleration;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_ACCELERATED) == 0) {
        return GraphicsVerdict::no_acceleration;  // SDL_RENDER_DRIVER=software, say
    }
    if (std::strncmp(info.name, "opengl", 6) != 0) {
        return GraphicsVerdict::real_gpu;  // SDL's other accelerated renderers need one
    }
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name =
        get_string == nullptr ? nullptr : reinterpret_cast<const char*>(get_string(GL_RENDERER));
    return names_software_rasteriser(name) ? GraphicsVerdict::software_gl
                                           : GraphicsVerdict::real_gpu;
}

GraphicsVerdict known_verdict(long answer)
{
    for (const GraphicsVerdict verdict :
         {GraphicsVerdict::real_gpu, GraphicsVerdict::software_gl}) {
        if (answer == static_cast<long>(verdict)) {
            return verdict;
        }
    }
    return GraphicsVerdict::no_acceleration;
}

bool names_software_rasteriser(const char* gl_renderer)
{
    if (gl_renderer == nullptr || *gl_renderer == '\0') {
        return true;
    }
    constexpr std::array<const char*, 6> SOFTWARE_NAMES{
        "llvmpipe",   "softpipe", "swrast", "software rasterizer", "basic render driver",
        "swiftshader"};
    for (const char* software : SOFTWARE_NAMES) {
        const std::size_t length = std::strlen(software);
        for (const char* at = gl_renderer; *at != '\0'; ++at) {
            if (SDL_strncasecmp(at, software, length) == 0) {
                return true;
            }
        }
    }
    return false;
}

SDL_Renderer* create_chosen_renderer(SDL_Window* window, RendererProbe* probe, RendererPath& path,
                                     std::string& error)
{
    const GraphicsVerdict verdict = await_renderer_probe(probe);
    if (verdict == GraphicsVerdict::real_gpu) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            path = RendererPath::accelerated;
            return renderer;
        }
    }
    path = verdict == GraphicsVerdict::software_gl ? RendererPath::software
                                                   : RendererPath::software_fallback;
    return software_renderer(window, error);
}

}  // namespace skimwing
