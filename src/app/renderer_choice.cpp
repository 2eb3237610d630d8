#include "renderer_choice.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skimwing {

namespace {

// The probe's one-byte answers.
constexpr char REAL_GPU = 'g';
constexpr char SOFTWARE_GL = 's';
constexpr char NO_ACCELERATION = 'n';

// Long enough for a graphics driver's first start (shader caches and all),
// short enough that a hung driver does not stop the game from starting.
constexpr int PROBE_TIMEOUT_MS = 5000;

constexpr unsigned GL_RENDERER = 0x1F01;
using GetString = const unsigned char* (*)(unsigned);

// Runs in the child: makes SDL's accelerated renderer on a hidden window,
// exactly as the game would, and says what it turned out to be.
char ask_sdl()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return NO_ACCELERATION;
    }
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return NO_ACCELERATION;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_ACCELERATED) == 0) {
        return NO_ACCELERATION;  // SDL_RENDER_DRIVER=software, say
    }
    if (std::strncmp(info.name, "opengl", 6) != 0) {
        return REAL_GPU;  // SDL's other accelerated renderers need a graphics processor
    }
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name =
        get_string == nullptr ? nullptr : reinterpret_cast<const char*>(get_string(GL_RENDERER));
    return names_software_rasteriser(name) ? SOFTWARE_GL : REAL_GPU;
}

[[noreturn]] void run_probe(int answer)
{
    // The game prints nothing while it runs; neither do the drivers it tries.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    const char verdict = ask_sdl();
    [[maybe_unused]] const ssize_t written = write(answer, &verdict, 1);
    // Straight out: no exit handlers, no driver teardown, nothing flushed
    // twice that the parent had buffered before the fork.
    _exit(0);
}

char read_answer(RendererProbe& probe)
{
    char verdict = NO_ACCELERATION;
    if (probe.answer >= 0) {
        pollfd ready{probe.answer, POLLIN, 0};
        int polled;
        do {
            polled = poll(&ready, 1, PROBE_TIMEOUT_MS);
        } while (polled < 0 && errno == EINTR);
        if (polled > 0 && read(probe.answer, &verdict, 1) != 1) {
            verdict = NO_ACCELERATION;  // the child died before answering
        }
    }
    stop_renderer_probe(probe);
    return verdict;
}

// SDL's video drivers that can show a window's pixels without any
// accelerated renderer: X11 (shared memory, or plain requests), Windows
// (GDI), the browser (a canvas), and the ones that show nothing. The others,
// Wayland among them, have no window framebuffer of their own: SDL makes one
// from a streaming texture of an accelerated renderer.
bool has_own_framebuffer(const char* driver)
{
    constexpr std::array<const char*, 5> DRIVERS{"x11", "windows", "emscripten", "offscreen",
                                                  "dummy"};
    for (const char* own : DRIVERS) {
        if (driver != nullptr && std::strcmp(driver, own) == 0) {
            return true;
        }
    }
    return false;
}

SDL_Renderer* software_renderer(SDL_Window* window, std::string& error)
{
    // Where the driver has a framebuffer of its own, the software renderer
    // draws straight into it: without this, SDL backs the framebuffer with a
    // texture of its accelerated renderer, which is the software-rasterised
    // OpenGL again. Where it has none (Wayland), that texture is the only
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

bool names_software_rasteriser(const char* gl_renderer)
{
    if (gl_renderer == nullptr || *gl_renderer == '\0') {
        return true;
    }
    constexpr std::array<const char*, 5> SOFTWARE_NAMES{
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"};
    for (const char* software : SOFTWARE_NAMES) {
        const std::size_t length = std::strlen(software);
        for (const char* at = gl_renderer; *at != '\0'; ++at) {
            if (strncasecmp(at, software, length) == 0) {
                return true;
            }
        }
    }
    return false;
}

RendererProbe start_renderer_probe()
{
    // A child of a process already connected to the window system would
    // share its connection and garble it: then there is no probe.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    std::array<int, 2> pipe_ends{};
    if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        run_probe(pipe_ends[1]);
    }
    close(pipe_ends[1]);
    if (child < 0) {
        close(pipe_ends[0]);
        return {};
    }
    return {child, pipe_ends[0]};
}

void stop_renderer_probe(RendererProbe& probe)
{
    if (probe.answer >= 0) {
        close(probe.answer);
    }
    if (probe.child > 0) {
        kill(probe.child, SIGKILL);  // harmless when it has already exited
        while (waitpid(probe.child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    probe = RendererProbe{};
}

SDL_Renderer* create_chosen_renderer(SDL_Window* window, RendererProbe& probe, RendererPath& path,
                                     std::string& error)
{
    const char verdict = read_answer(probe);
    if (verdict == REAL_GPU) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            path = RendererPath::accelerated;
            return renderer;
        }
    }
    path = verdict == SOFTWARE_GL ? RendererPath::software : RendererPath::software_fallback;
    return software_renderer(window, error);
}

}  // namespace skimwing
