// The game's clock and its wait: a clock that only moves forward, read once
// or twice a frame, and a sleep until a moment on it, which is how the
// frames keep their pace. One implementation file per system, chosen in
// CMakeLists.txt.
#pragma once

#include <cstdint>

namespace skimwing {

using Nanoseconds = std::int64_t;

// A point on a clock that only moves forward, in nanoseconds from an
// arbitrary start (never below zero). Called by the frames' pacing and
// anything that times itself; reads the clock and touches nothing else.
Nanoseconds monotonic_now();

// Sleeps until `moment` on that clock, or returns at once if it has passed.
// Called by the frames' pacing between frames and before a present, and by
// tests. Never spins; may wake a little late, never early. Where the system
// may not block its thread at all, it returns at once.
void sleep_until(Nanoseconds moment);

}  // namespace skimwing
