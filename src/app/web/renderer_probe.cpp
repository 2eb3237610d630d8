// The renderer probe in a web page: there is no process to start, and
// nothing to hold, so the question is put to the browser directly when the
// answer is awaited: WebGL where it runs on a graphics processor, else
// SDL's software renderer.
#include "renderer_probe.hpp"

#include "renderer_choice.hpp"

#include <emscripten.h>

#include <array>

#include "test_seam.hpp"

namespace skimwing {

namespace {

// The JavaScript below is not C++: the formatter would break it.
// clang-format off

// Whether the browser can make a WebGL context; if so, writes what the
// context says it runs on into `name`. The page asks while its files load,
// in a worker (index.html), since making a context can hold the page's
// thread for half a second, and hands the answer over as
// Module.webglRenderer; where it has not (yet), its worker is ended and the
// question is put here, on a canvas of its own so the game's canvas is left
// for SDL.
EM_JS(int, webgl_renderer_name, (char* name, int size), {
    let renderer = Module.webglRenderer;
    if (typeof renderer !== "string") {
        if (Module.endWebglQuestion) Module.endWebglQuestion();
        const gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        renderer = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        const lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
    }
    stringToUTF8(renderer, name, size);
    return 1;
});

// clang-format on

}  // namespace

RendererProbe* start_renderer_probe()
{
    return nullptr;
}

GraphicsVerdict await_renderer_probe(RendererProbe*)
{
    GraphicsVerdict asked = GraphicsVerdict::no_acceleration;
    if (test_asks_for_renderer(asked)) {
        return asked;
    }
    // As on the desktop: WebGL on a software rasteriser (SwiftShader, where
    // the browser has no graphics processor to use) costs far more than
    // SDL's software renderer for the same picture.
    std::array<char, 256> name{};
    if (webgl_renderer_name(name.data(), static_cast<int>(name.size())) == 0) {
        return GraphicsVerdict::no_acceleration;
    }
    return names_software_rasteriser(name.data()) ? GraphicsVerdict::software_gl
                                                  : GraphicsVerdict::real_gpu;
}

bool reap_renderer_probe(RendererProbe*)
{
    return true;
}

void stop_renderer_probe(RendererProbe*& probe)
{
    probe = nullptr;
}

}  // namespace skimwing
