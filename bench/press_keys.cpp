// Presses Space through XTest at random moments, as a player's keyboard
// would through the X server, and notes the wall-clock time of each press
// once the X server has it, one line each on the standard output:
//   press WALL_NS
//   press_keys SECONDS        (DISPLAY names the X server)
// The gaps are drawn uniformly from 200 to 600 ms, so that presses fall on
// every point of the frame; the bench matches each with the first present
// that shows it.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    Display* display = XOpenDisplay(nullptr);
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr ||
        !XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "press_keys: no X server with XTest\n");
        return 1;
    }
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> gap_ms{200, 600};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double end = now.tv_sec + now.tv_nsec / 1e9 + seconds;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms(random)));
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec + now.tv_nsec / 1e9 >= end) {
            break;
        }
        XTestFakeKeyEvent(display, space, True, CurrentTime);
        XSync(display, False);
        timespec pressed{};
        clock_gettime(CLOCK_REALTIME, &pressed);
        std::printf("press %lld\n",
                    static_cast<long long>(pressed.tv_sec) * 1'000'000'000 + pressed.tv_nsec);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        XTestFakeKeyEvent(display, space, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
