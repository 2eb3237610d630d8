// The clock in a web page: the browser's own (performance.now), coarsened
// by the browser to steps of 100 us or so. A page may not block, so the
// game's frames never sleep here (frames.cpp paces them); node's main
// thread, which runs the tests, may, and sleeps.
#include "clock.hpp"

#include <emscripten.h>

#include <cmath>

namespace skimwing {

namespace {

// The JavaScript below is not C++: the formatter would break it.
// clang-format off

// Node's main thread may wait on an atomic; a page's may not, and throws.
EM_JS(void, wait_if_allowed, (double milliseconds), {
    try {
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
    } catch (e) {
    }
});

// clang-format on

}  // namespace

Nanoseconds monotonic_now()
{
    return static_cast<Nanoseconds>(std::llround(emscripten_get_now() * 1e6));
}

void sleep_until(Nanoseconds moment)
{
    const Nanoseconds left = moment - monotonic_now();
    if (left > 0) {
        wait_if_allowed(static_cast<double>(left) / 1e6);
    }
}

}  // namespace skimwing
