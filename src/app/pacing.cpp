#include "pacing.hpp"

#include <cerrno>
#include <ctime>

namespace skimwing {

Nanoseconds monotonic_now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void sleep_until(Nanoseconds moment)
{
    const timespec until{static_cast<std::time_t>(moment / 1'000'000'000),
                         static_cast<long>(moment % 1'000'000'000)};
    // A signal (SIGTERM becoming the quit request) cuts the sleep short;
    // the deadline is absolute, so sleeping again keeps the frame's length.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace skimwing
