// The renderer chosen at start-up, on a machine like the one the tests run
// on: an X server without a graphics processor, where OpenGL is Mesa's
// software rasteriser. Run under an X server of its own (under_x.sh).
#include "game/settings.hpp"
#include "renderer_choice.hpp"
#include "renderer_probe_linux.hpp"
#include "screen.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
         "driver)",
         true},
        {"", true},
        {nullptr, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1660/PCIe/SSE2", false},
        {"virgl (Intel(R) UHD Graphics 620)", false},
        {"ANGLE (NVIDIA, NVIDIA GeForce GTX 1660 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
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

// A folder standing in for /dev, holding one pretend device node (or none).
struct DeviceFolder {
    std::filesystem::path path;
    explicit DeviceFolder(const char* node)
    {
        std::string name =
            (std::filesystem::temp_directory_path() / "skimwing-dev.XXXXXX").string();
        path = mkdtemp(name.data());
        if (node != nullptr) {
            std::filesystem::create_directories((path / node).parent_path());
            std::ofstream{path / node};
        }
        setenv("SKIMWING_DEVICE_FOLDER", path.c_str(), 1);
    }
    ~DeviceFolder()
    {
        unsetenv("SKIMWING_DEVICE_FOLDER");
        std::filesystem::remove_all(path);
    }
};

struct Opened {
    Screen screen;
    std::string error;
    bool ok = open_screen(screen, error);
    ~Opened() { close_screen(screen); }
};

std::string renderer_name(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "(unknown)";
}

// Under a virtual X server, or a compositor that draws without a graphics
// processor, OpenGL can only be software-rasterised, also where a graphics
// device is there to ask: the game takes SDL's software renderer. On X11 it
// never loads OpenGL, nor for its window's framebuffer; Wayland has no
// framebuffer but an OpenGL texture.
TEST(RendererChoice, TakesTheSoftwareRendererWhereOpenGlIsSoftware)
{
    const DeviceFolder devices("dri/renderD128");
    Opened opened;
    ASSERT_TRUE(opened.ok) << opened.error;
    const std::string driver = SDL_GetCurrentVideoDriver();
    const RendererPath expected = std::getenv("SDL_RENDER_DRIVER") == nullptr
                                      ? RendererPath::software
                                      : RendererPath::software_fallback;
    EXPECT_EQ(opened.screen.renderer_path, expected);
    EXPECT_EQ(renderer_name(opened.screen.renderer), "software");

    SDL_RenderClear(opened.screen.renderer);
    SDL_RenderPresent(opened.screen.renderer);
    if (driver == "x11") {
        EXPECT_FALSE(mapped("libGL")) << "OpenGL is loaded";
        EXPECT_FALSE(mapped("libLLVM")) << "the software rasteriser is loaded";
    }

    // Painted apart exactly when the screen is not the picture's size.
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    EXPECT_EQ(opened.screen.picture != nullptr, bounds.w != WIDTH || bounds.h != HEIGHT)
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
        EXPECT_EQ(renderer_name(opened.screen.renderer), "software");
    }
}

// The probe's child is asked only where a device could run OpenGL on a
// graphics processor; here it finds Mesa's software rasteriser, and nothing
// is left of it once reaped, without the game ever waiting for its end.
TEST(RendererChoice, AsksOnlyWhereADeviceCouldRunOpenGl)
{
    struct Case {
        const char* node;
        bool asks;
    };
    const Case cases[] = {
        {nullptr, false},         {"dri/by-path", false}, {"nvidiactl", false},
        {"dri/renderD128", true}, {"dri/card1", true},    {"nvidia0", true},
    };
    const bool no_accelerated_renderer = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node == nullptr ? "(no device)" : c.node);
        const DeviceFolder devices(c.node);
        RendererProbe* probe = start_renderer_probe();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->child > 0, c.asks);
        EXPECT_EQ(probe->nothing_to_ask, !c.asks);
        const GraphicsVerdict expected = c.asks && no_accelerated_renderer
                                             ? GraphicsVerdict::no_acceleration
                                             : GraphicsVerdict::software_gl;
        EXPECT_EQ(await_renderer_probe(probe), expected);
        EXPECT_EQ(probe->answer, -1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reap_renderer_probe(probe) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(probe->child, -1) << "the probe's child is never reaped";
        stop_renderer_probe(probe);
    }
}

// A probe whose child dies of a signal (a driver crashing, say) found no
// accelerated renderer.
TEST(RendererChoice, AProbeThatDiesOfASignalFoundNoAcceleratedRenderer)
{
    const DeviceFolder devices("dri/renderD128");
    RendererProbe* probe = start_renderer_probe();
    ASSERT_NE(probe, nullptr);
    ASSERT_GT(probe->child, 0);
    kill(probe->child, SIGSEGV);  // long before a software rasteriser has loaded
    EXPECT_EQ(await_renderer_probe(probe), GraphicsVerdict::no_acceleration);
    stop_renderer_probe(probe);
}

}  // namespace
}  // namespace skimwing
