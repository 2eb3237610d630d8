// The renderer chosen at start-up, on a machine like the one the tests run
// on: an X server without a graphics processor, where OpenGL is Mesa's
// software rasteriser. Run under an X server of its own (under_x.sh).
#include "display.hpp"
#include "game/settings.hpp"
#include "renderer_choice.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace skimwing {
namespace {

TEST(NamesSoftwareRasteriser, TellsSoftwareFromGraphicsProcessors)
{
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"", true},
        {nullptr, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1660/PCIe/SSE2", false},
        {"virgl (Intel(R) UHD Graphics 620)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gl_renderer == nullptr ? "(none)" : c.gl_renderer);
        EXPECT_EQ(names_software_rasteriser(c.gl_renderer), c.software);
    }
}

// Whether a library whose path contains `part` is mapped into this process.
bool mapped(const std::string& part)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct Opened {
    Display display;
    std::string error;
    bool ok = open_display(display, error);
    ~Opened() { close_display(display); }
};

std::string renderer_name(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "(unknown)";
}

// Under a virtual X server, or a compositor that draws without a graphics
// processor, OpenGL can only be software-rasterised: the game takes SDL's
// software renderer. On X11 it never loads OpenGL, nor for its window's
// framebuffer; Wayland has no framebuffer but an OpenGL texture.
TEST(RendererChoice, TakesTheSoftwareRendererWhereOpenGlIsSoftware)
{
    Opened opened;
    ASSERT_TRUE(opened.ok) << opened.error;
    const std::string driver = SDL_GetCurrentVideoDriver();
    const RendererPath expected = std::getenv("SDL_RENDER_DRIVER") == nullptr
                                      ? RendererPath::software
                                      : RendererPath::software_fallback;
    EXPECT_EQ(opened.display.renderer_path, expected);
    EXPECT_EQ(renderer_name(opened.display.renderer), "software");

    SDL_RenderClear(opened.display.renderer);
    SDL_RenderPresent(opened.display.renderer);
    if (driver == "x11") {
        EXPECT_FALSE(mapped("libGL")) << "OpenGL is loaded";
        EXPECT_FALSE(mapped("libLLVM")) << "the software rasteriser is loaded";
    }
    EXPECT_EQ(opened.display.renderer_probe.child, -1) << "the probe's child is not reaped";

    // Painted apart exactly when the screen is not the picture's size.
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    EXPECT_EQ(opened.display.picture != nullptr, bounds.w != WIDTH || bounds.h != HEIGHT)
        << bounds.w << " x " << bounds.h;
}

// A second start-up in the same process chooses the same way; the probe's
// child of the first one is gone.
TEST(RendererChoice, ChoosesAgainAfterAShutdown)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Opened opened;
        ASSERT_TRUE(opened.ok) << opened.error;
        EXPECT_EQ(renderer_name(opened.display.renderer), "software");
    }
}

}  // namespace
}  // namespace skimwing
