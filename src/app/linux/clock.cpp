// The clock on Linux: CLOCK_MONOTONIC, and sleeps to absolute deadlines on
// it, so that a sleep cut short sleeps again to the same moment.
#include "clock.hpp"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace skimwing {

Nanoseconds monotonic_now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void sleep_until(Nanoseconds moment)
{
    // Wake on the moment, not up to the kernel's usual 50 us later:
    // lateness of every sleep would otherwise show in the frames' one-second
    // windows. Set for the game's one thread, at its first sleep.
    static const bool punctual = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    static_cast<void>(punctual);
    const timespec until{static_cast<std::time_t>(moment / 1'000'000'000),
                         static_cast<long>(moment % 1'000'000'000)};
    // A signal (SIGTERM becoming the quit request) cuts the sleep short;
    // the deadline is absolute, so sleeping again keeps the frame's length.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace skimwing
