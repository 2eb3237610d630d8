// The renderer chosen at start-up, on a machine like the one the tests run
// on: an X server without a graphics processor, where OpenGL is Mesa's
// software rasteriser. Run under an X server of its own (under_x.sh), and
// natively on a Wayland compositor (renderer_choice.wayland).
#include "frames.hpp"
#include "game/settings.hpp"
#include "linux/probe_child.hpp"
#include "renderer_choice.hpp"
#include "screen.hpp"
#include "test_seam.hpp"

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
        setenv("SKIMWING_TEST_DEVICE_FOLDER", path.c_str(), 1);
        start_test_seam();
    }
    ~DeviceFolder()
    {
        unsetenv("SKIMWING_TEST_DEVICE_FOLDER");
        start_test_seam();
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
// device is there to ask: the game draws with SDL's software renderer. On
// X11 it never loads OpenGL, nor for its window's framebuffer. Wayland has
// no framebuffer: there it draws into a picture-sized surface, which the
// compositor scales where it offers viewports (sway does), and the window's
// accelerated renderer elsewhere, its raster threads sized for the screen
// unless the player set them.
TEST(RendererChoice, TakesTheSoftwareRendererWhereOpenGlIsSoftware)
{
    const DeviceFolder devices("dri/renderD128");
    const char* players_threads = std::getenv("LP_NUM_THREADS");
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
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    const ScaledSurface& scaled = opened.screen.scaled;
    int out_w = 0;
    int out_h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(opened.screen.renderer, &out_w, &out_h), 0);
    if (driver == "x11") {
        EXPECT_FALSE(mapped("libGL")) << "OpenGL is loaded";
        EXPECT_FALSE(mapped("libLLVM")) << "the software rasteriser is loaded";
        EXPECT_EQ(scaled.window_renderer, nullptr);
        // Painted apart exactly when the screen is not the picture's size.
        EXPECT_EQ(opened.screen.picture != nullptr, bounds.w != WIDTH || bounds.h != HEIGHT)
            << bounds.w << " x " << bounds.h;
        return;
    }
    ASSERT_NE(scaled.window_renderer, nullptr);
    EXPECT_NE(scaled.compositor, nullptr) << "sway offers viewports, yet the window scales";
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(scaled.window_renderer, &info), 0);
    EXPECT_NE(info.flags & SDL_RENDERER_ACCELERATED, 0U) << info.name;
    EXPECT_EQ(opened.screen.picture, nullptr) << "the picture is painted apart once more";
    EXPECT_EQ(out_w, WIDTH);
    EXPECT_EQ(out_h, HEIGHT);
    int window_w = 0;
    int window_h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(scaled.window_renderer, &window_w, &window_h), 0);
    EXPECT_GT(window_w, WIDTH) << "the window is not the screen's size";
    const char* threads = std::getenv("LP_NUM_THREADS");
    ASSERT_NE(threads, nullptr);
    if (players_threads == nullptr) {
        EXPECT_EQ(std::stoi(threads), raster_threads_for(bounds.w, bounds.h, SDL_GetCPUCount()));
    }
    finish_frame(opened.screen);
    present_screen(opened.screen);
}

// A player's own raster thread count is kept.
TEST(RendererChoice, KeepsThePlayersRasterThreads)
{
    setenv("LP_NUM_THREADS", "3", 1);
    {
        Opened opened;
        ASSERT_TRUE(opened.ok) << opened.error;
        EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    }
    unsetenv("LP_NUM_THREADS");
}

TEST(RasterThreads, FollowTheScreensSizeWithinTheProcessors)
{
    struct Case {
        int w, h, cpus, threads;
    };
    const Case cases[] = {
        {1000, 550, 15, 1},  {1920, 1080, 15, 2}, {2560, 1440, 15, 3},
        {3840, 2160, 15, 6}, {3840, 2160, 2, 2},  {3840, 2160, 1, 1},
        {1920, 1080, 0, 1},  {0, 0, 15, 1},       {7680, 4320, 64, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " on " +
                     std::to_string(c.cpus));
        EXPECT_EQ(raster_threads_for(c.w, c.h, c.cpus), c.threads);
    }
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

// The test build takes the probe's answer from SKIMWING_TEST_RENDERER, as
// the Windows tests under wine need, and asks nothing: no child, also where
// a device is there to ask. An answer it does not know leaves the probe to ask.
TEST(RendererChoice, TakesTheAnswerTheTestGives)
{
    struct Case {
        const char* given;
        bool taken;
        GraphicsVerdict verdict;
    };
    const Case cases[] = {
        {"gpu", true, GraphicsVerdict::real_gpu},
        {"software", true, GraphicsVerdict::software_gl},
        {"none", true, GraphicsVerdict::no_acceleration},
        {"GPU", false, GraphicsVerdict::no_acceleration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        setenv("SKIMWING_TEST_RENDERER", c.given, 1);
        const DeviceFolder devices("dri/renderD128");
        RendererProbe* probe = start_renderer_probe();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->child > 0, !c.taken);
        if (c.taken) {
            EXPECT_EQ(await_renderer_probe(probe), c.verdict);
        }
        stop_renderer_probe(probe);
        unsetenv("SKIMWING_TEST_RENDERER");
    }
    start_test_seam();
}

}  // namespace
}  // namespace skimwing
