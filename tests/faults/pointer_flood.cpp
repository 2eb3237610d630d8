// Sends a flood of pointer events through the XTEST extension, as a mouse
// would make them, to whatever window is under the pointer:
//   pointer_flood motion|clicks COUNT [PER_SECOND]
// motion moves the pointer COUNT times; clicks presses and releases the
// first button COUNT times. Without PER_SECOND they go as fast as the X
// server takes them; with it they are spread evenly over the seconds.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void sleep_until(const timespec& moment)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &moment, nullptr) != 0) {
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "motion") != 0 && std::strcmp(argv[1], "clicks") != 0)) {
        std::fprintf(stderr, "usage: pointer_flood motion|clicks COUNT [PER_SECOND]\n");
        return 2;
    }
    const bool clicks = std::strcmp(argv[1], "clicks") == 0;
    const long count = std::atol(argv[2]);
    const long per_second = argc > 3 ? std::atol(argv[3]) : 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "pointer_flood: cannot open the display\n");
        return 1;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "pointer_flood: the X server has no XTEST\n");
        return 1;
    }
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long step_ns = per_second > 0 ? 1'000'000'000L / per_second : 0;
    for (long i = 0; i < count; ++i) {
        if (clicks) {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        } else {
            // Back and forth over the middle of the screen, so every event moves.
            XTestFakeMotionEvent(display, -1, width / 2 + static_cast<int>(i % 2) * 7 - 3,
                                 height / 2, CurrentTime);
        }
        if (step_ns > 0) {
            XFlush(display);
            next.tv_nsec += step_ns;
            while (next.tv_nsec >= 1'000'000'000L) {
                next.tv_nsec -= 1'000'000'000L;
                ++next.tv_sec;
            }
            sleep_until(next);
        } else if (i % 1024 == 1023) {
            XSync(display, False);  // keeps the X server's input buffer small
        }
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
