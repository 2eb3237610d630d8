// Loaded into the game or the floor with LD_PRELOAD, so that the bench can
// count frames without the program printing anything: every
// SDL_RenderPresent is noted with the wall-clock time (the bench compares
// it with the moment it started the program) and the process's CPU
// time in a buffer of fixed size, and at exit the notes go to the file named
// by SKIMWING_BENCH_STAMPS:
//   renderer NAME              SDL's name of the renderer presented
//   peak_rss_kb N              the process's peak resident memory
//   probe_peak_rss_kb N        the same of its largest finished child
//   frame WALL_NS CPU_NS       one line per present, in order
// Without that variable it only passes the calls on.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <sys/resource.h>

namespace {

struct Stamp {
    long long wall_ns;
    long long cpu_ns;
};

// Half an hour of frames at 60 per second; later presents go uncounted.
constexpr std::size_t MAX_STAMPS = 30 * 60 * 60;

std::array<Stamp, MAX_STAMPS> stamps;
std::size_t stamp_count = 0;
char renderer_name[32] = "unknown";

long long read_clock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

using Present = void (*)(SDL_Renderer*);

__attribute__((destructor)) void write_stamps()
{
    const char* path = std::getenv("SKIMWING_BENCH_STAMPS");
    if (path == nullptr) {
        return;
    }
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        return;
    }
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    std::fprintf(out, "renderer %s\npeak_rss_kb %ld\nprobe_peak_rss_kb %ld\n", renderer_name,
                 self.ru_maxrss, children.ru_maxrss);
    for (std::size_t i = 0; i < stamp_count; ++i) {
        std::fprintf(out, "frame %lld %lld\n", stamps[i].wall_ns, stamps[i].cpu_ns);
    }
    std::fclose(out);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static const auto real_present =
        reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (stamp_count == 0) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            std::snprintf(renderer_name, sizeof renderer_name, "%s", info.name);
        }
    }
    real_present(renderer);
    // After the present returns: that is when the picture has gone out.
    if (stamp_count < MAX_STAMPS) {
        stamps[stamp_count++] = {read_clock(CLOCK_REALTIME), read_clock(CLOCK_PROCESS_CPUTIME_ID)};
    }
}
