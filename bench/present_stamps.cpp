// Loaded into the game or the floor with LD_PRELOAD, so that the bench can
// count frames without the program printing anything: every
// SDL_RenderPresent is noted with the wall-clock time (the bench compares
// it with the moment it started the program), the process's CPU time
// before and after the present, and whether a fresh Space key-down was
// handed to the program since the present before, in a buffer of fixed
// size; at exit the notes go to the file named by SKIMWING_BENCH_STAMPS:
//   renderer NAME              SDL's name of the renderer presented
//   peak_rss_kb N              the process's peak resident memory
//   probe_peak_rss_kb N        the same of its largest finished child
//   frame WALL_NS CPU_BEFORE_NS CPU_NS SPACE   one line per present, in order
// The first present's time also goes, as it happens, to the file named by
// SKIMWING_BENCH_FIRST, so that start-up can be timed without waiting for
// the end. Without those variables it only passes the calls on.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Stamp {
    long long wall_ns;
    long long cpu_before_ns;
    long long cpu_ns;
    bool space;
};

// Half an hour of frames at 60 per second; later presents go uncounted.
constexpr std::size_t MAX_STAMPS = 30 * 60 * 60;

std::array<Stamp, MAX_STAMPS> stamps;
std::size_t stamp_count = 0;
char renderer_name[32] = "unknown";
bool space_seen = false;
int first_file = -1;

long long read_clock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

using Present = void (*)(SDL_Renderer*);
using Peep = int (*)(SDL_Event*, int, SDL_eventaction, Uint32, Uint32);
using Poll = int (*)(SDL_Event*);

void note_events(const SDL_Event* events, int count)
{
    for (int i = 0; i < count; ++i) {
        if (events[i].type == SDL_KEYDOWN && events[i].key.repeat == 0 &&
            events[i].key.keysym.sym == SDLK_SPACE) {
            space_seen = true;
        }
    }
}

__attribute__((constructor)) void open_first_file()
{
    if (const char* path = std::getenv("SKIMWING_BENCH_FIRST")) {
        first_file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
}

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
        std::fprintf(out, "frame %lld %lld %lld %d\n", stamps[i].wall_ns, stamps[i].cpu_before_ns,
                     stamps[i].cpu_ns, stamps[i].space ? 1 : 0);
    }
    std::fclose(out);
}

}  // namespace

extern "C" int SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 first,
                              Uint32 last)
{
    static const auto real_peep = reinterpret_cast<Peep>(dlsym(RTLD_NEXT, "SDL_PeepEvents"));
    const int got = real_peep(events, count, action, first, last);
    if (action == SDL_GETEVENT && events != nullptr) {
        note_events(events, got);
    }
    return got;
}

extern "C" int SDL_PollEvent(SDL_Event* event)
{
    static const auto real_poll = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    const int got = real_poll(event);
    if (got == 1 && event != nullptr) {
        note_events(event, 1);
    }
    return got;
}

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
    const long long cpu_before = read_clock(CLOCK_PROCESS_CPUTIME_ID);
    real_present(renderer);
    // After the present returns: that is when the picture has gone out.
    const long long wall = read_clock(CLOCK_REALTIME);
    if (stamp_count == 0 && first_file >= 0) {
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n", wall);
        [[maybe_unused]] const ssize_t written =
            write(first_file, line, static_cast<std::size_t>(length));
        close(first_file);
        first_file = -1;
    }
    if (stamp_count < MAX_STAMPS) {
        stamps[stamp_count++] = {wall, cpu_before, read_clock(CLOCK_PROCESS_CPUTIME_ID),
                                 space_seen};
    }
    space_seen = false;
}
