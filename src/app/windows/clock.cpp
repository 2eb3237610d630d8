// The clock on Windows: the performance counter, and a high-resolution
// waitable timer for the wait to the next frame.
#include "clock.hpp"

#include <windows.h>

namespace skimwing {

namespace {

constexpr Nanoseconds NANOSECONDS_PER_SECOND = 1'000'000'000;
constexpr Nanoseconds NANOSECONDS_PER_TICK = 100;  // the unit of a timer's due time

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 1803 and later), which
// the mingw-w64 headers of Debian 12 lack. An older system refuses it, and
// the wait falls back to an ordinary timer.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x00000002;

// The timer the frames wait on, made at the first wait.
HANDLE frame_timer()
{
    static const HANDLE timer = [] {
        HANDLE made =
            CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_ALL_ACCESS);
        if (made == nullptr) {
            // An ordinary timer keeps to the system's timer period, which
            // SDL sets to 1 ms while it runs.
            made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
        return made;
    }();
    return timer;
}

// Waits about `span`, on the timer where there is one, in whole
// milliseconds rounded up where there is not.
void wait_for(Nanoseconds span)
{
    HANDLE timer = frame_timer();
    LARGE_INTEGER due{};
    due.QuadPart = -((span + NANOSECONDS_PER_TICK - 1) / NANOSECONDS_PER_TICK);  // relative
    if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(timer, INFINITE);
        return;
    }
    Sleep(static_cast<DWORD>((span + 999'999) / 1'000'000));
}

}  // namespace

Nanoseconds monotonic_now()
{
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);  // never fails since Windows XP
        return f.QuadPart;
    }();
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    // In two parts, so that a counter running for weeks cannot overflow.
    const LONGLONG seconds = count.QuadPart / frequency;
    const LONGLONG rest = count.QuadPart % frequency;
    return seconds * NANOSECONDS_PER_SECOND + rest * NANOSECONDS_PER_SECOND / frequency;
}

void sleep_until(Nanoseconds moment)
{
    // A timer can fire a little before the counter reaches the moment (the
    // two clocks tick apart), and a millisecond sleep wakes early by design:
    // each such short wake waits again for what is left, which is a few
    // microseconds more of sleep.
    for (Nanoseconds now = monotonic_now(); now < moment; now = monotonic_now()) {
        wait_for(moment - now);
    }
}

}  // namespace skimwing
