// The renderer probe in a web page: there is no process to start and
// nothing to hold; the page asks the browser, and the game reads its
// answer: WebGL where it runs on a graphics processor, else SDL's software
// renderer.
#include "renderer_probe.hpp"

#include "renderer_choice.hpp"

#include <emscripten.h>

#include <array>

#include "test_seam.hpp"

namespace skimwing {

namespace {

// The JavaScript below is not C++: the formatter would break it.
// clang-format off

// What the page found out WebGL runs on (index.html): writes it into
// `name` and returns 1 once answered ("" where no WebGL context can be
// made), 0 before.
EM_JS(int, page_webgl_renderer, (char* name, int size), {
    const renderer = Module.webglRenderer;
    if (typeof renderer !== "string") return 0;
    stringToUTF8(renderer, name, size);
    return 1;
});

// clang-format on

// Whether the page has yet to say what WebGL runs on: start-up took SDL's
// software renderer, and the first frames draw with it.
bool answer_pending = false;

// The verdict on what the page answered; false before it has.
bool page_verdict(GraphicsVerdict& verdict)
{
    std::array<char, 256> name{};
    if (page_webgl_renderer(name.data(), static_cast<int>(name.size())) == 0) {
        return false;
    }
    // As on the desktop: WebGL on a software rasteriser (SwiftShader, where
    // the browser has no graphics processor to use) costs far more than
    // SDL's software renderer for the same picture. A browser that does not
    // say what WebGL runs on gets WebGL: WebKit answers "Apple GPU" for
    // every machine, and others without the debug extension name only
    // themselves. Those browsers run mostly where there is a graphics
    // processor (every iPhone, iPad and Mac has one), and where there is
    // none the backing's steps (backing_size.hpp) keep the frames on time
    // by drawing fewer pixels, down to the picture's own, which SDL's
    // software renderer and WebGL on a software rasteriser both keep at 60.
    if (name[0] == '\0') {
        verdict = GraphicsVerdict::no_acceleration;
    } else {
        verdict = names_software_rasteriser(name.data()) ? GraphicsVerdict::software_gl
                                                         : GraphicsVerdict::real_gpu;
    }
    return true;
}

}  // namespace

RendererProbe* start_renderer_probe()
{
    return nullptr;
}

// The page asks what WebGL runs on only once the first picture shows
// (index.html): making a context can hold a thread for a tenth of a second
// or more. Until it has answered, the game draws with SDL's software
// renderer, which needs no question, and takes WebGL later where the
// answer says it runs on a graphics processor (webgl_answered_late).
GraphicsVerdict await_renderer_probe(RendererProbe*)
{
    GraphicsVerdict verdict = GraphicsVerdict::no_acceleration;
    if (test_asks_for_renderer(verdict) || page_verdict(verdict)) {
        return verdict;
    }
    answer_pending = true;
    return GraphicsVerdict::no_acceleration;
}

bool webgl_answered_late()
{
    GraphicsVerdict verdict = GraphicsVerdict::no_acceleration;
    if (!answer_pending || !page_verdict(verdict)) {
        return false;
    }
    answer_pending = false;
    return verdict == GraphicsVerdict::real_gpu;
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
