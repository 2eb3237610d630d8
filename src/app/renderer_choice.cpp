#include "renderer_choice.hpp"

#include "game/settings.hpp"
#include "video_driver.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace skimwing {

namespace {

constexpr unsigned GL_RENDERER = 0x1F01;
using GetString = const unsigned char* (*)(unsigned);

// The picture's surface and its way to the window, for a driver without
// a framebuffer of its own. False, with nothing left made, when any part
// cannot be made.
bool make_scaled_surface(SDL_Window* window, ScaledSurface& scaled)
{
    // The format X11's framebuffer has here, so that the software renderer
    // blends exactly as it does there.
    constexpr Uint32 FORMAT = SDL_PIXELFORMAT_RGB888;
    scaled.pixels = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, FORMAT);
    scaled.window_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (scaled.pixels == nullptr || scaled.window_renderer == nullptr) {
        free_scaled_surface(scaled);
        return false;
    }
    // Made once the window's renderer is, which may replace the window.
    scaled.compositor = open_compositor_picture(window);
    if (scaled.compositor != nullptr) {
        return true;
    }
    scaled.texture = SDL_CreateTexture(scaled.window_renderer, FORMAT, SDL_TEXTUREACCESS_STREAMING,
                                       WIDTH, HEIGHT);
    if (scaled.texture == nullptr ||
        SDL_SetTextureBlendMode(scaled.texture, SDL_BLENDMODE_NONE) != 0 ||
        SDL_RenderSetLogicalSize(scaled.window_renderer, WIDTH, HEIGHT) != 0) {
        free_scaled_surface(scaled);
        return false;
    }
    return true;
}

SDL_Renderer* software_renderer(SDL_Window* window, ScaledSurface& scaled, std::string& error)
{
    if (!video_driver_has_framebuffer(SDL_GetCurrentVideoDriver()) &&
        make_scaled_surface(window, scaled)) {
        if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(scaled.pixels)) {
            return renderer;
        }
        free_scaled_surface(scaled);
    }
    // Where the driver has a framebuffer of its own, the software renderer
    // draws straight into it: without this, SDL backs the framebuffer with a
    // texture of its accelerated renderer, which is the software-rasterised
    // OpenGL again. Where it has none, that texture is the only
    // way to the screen; its renderer is the first accelerated one SDL
    // offers, which on Mesa's llvmpipe costs less per frame than drawing the
    // whole scene with it.
    const bool own = video_driver_has_framebuffer(SDL_GetCurrentVideoDriver());
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, own ? "0" : "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
    }
    return renderer;
}

}  // namespace

Uint32 drawn_pixel_format(SDL_Window* window, RendererPath path, const ScaledSurface& scaled)
{
    if (scaled.pixels != nullptr) {
        return scaled.pixels->format->format;
    }
    // The software renderer draws into this very surface: SDL makes it once
    // for the window, and again only when the window's size changes.
    if (path == RendererPath::software || path == RendererPath::software_fallback) {
        if (const SDL_Surface* framebuffer = SDL_GetWindowSurface(window)) {
            return framebuffer->format->format;
        }
    }
    return SDL_GetWindowPixelFormat(window);
}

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
                                     ScaledSurface& scaled, std::string& error)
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
    return software_renderer(window, scaled, error);
}

int raster_threads_for(int w, int h, int cpus)
{
    constexpr long long PIXELS_PER_THREAD = 1'500'000;
    const long long pixels = static_cast<long long>(std::max(w, 0)) * std::max(h, 0);
    const long long wanted = (pixels + PIXELS_PER_THREAD - 1) / PIXELS_PER_THREAD;
    return static_cast<int>(std::clamp<long long>(wanted, 1, std::max(cpus, 1)));
}

void lay_scaled(const ScaledSurface& scaled, bool bars)
{
    // The window's buffers hold nothing after a present: where the window
    // shows the picture, bars every frame.
    if (scaled.compositor == nullptr || bars) {
        SDL_SetRenderDrawColor(scaled.window_renderer, 0, 0, 0, 255);
        SDL_RenderClear(scaled.window_renderer);
    }
    if (scaled.compositor == nullptr) {
        SDL_UpdateTexture(scaled.texture, nullptr, scaled.pixels->pixels, scaled.pixels->pitch);
        SDL_RenderCopy(scaled.window_renderer, scaled.texture, nullptr, nullptr);
    }
}

void present_scaled(SDL_Renderer* renderer, const ScaledSurface& scaled, bool bars)
{
    if (scaled.compositor != nullptr) {
        SDL_RenderPresent(renderer);
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(SDL_RenderGetWindow(scaled.window_renderer), &w, &h);
        show_compositor_picture(scaled.compositor, scaled.pixels, w, h);
    }
    if (scaled.compositor == nullptr || bars) {
        SDL_RenderPresent(scaled.window_renderer);
    }
}

void free_scaled_surface(ScaledSurface& scaled)
{
    close_compositor_picture(scaled.compositor);
    if (scaled.texture != nullptr) {
        SDL_DestroyTexture(scaled.texture);
    }
    if (scaled.window_renderer != nullptr) {
        SDL_DestroyRenderer(scaled.window_renderer);
    }
    if (scaled.pixels != nullptr) {
        SDL_FreeSurface(scaled.pixels);
    }
    scaled = ScaledSurface{};
}

}  // namespace skimwing
