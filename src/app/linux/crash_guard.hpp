// The crash guard around SDL's start on Linux (linux/window_system.cpp's
// start_sdl_video), made in linux/start_up.cpp with the rest of start-up's
// guards: some versions of SDL crash inside SDL_Init on a window system
// they cannot handle (SDL 2.26 on a Wayland compositor without a seat).
#pragma once

#include <string>

namespace skimwing {

// From here until end_crash_guard, a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT) ends the game with "skimwing: MESSAGE (signal N)" and status 1,
// not with the signal and no word.
void begin_crash_guard(const std::string& message);
void end_crash_guard();

}  // namespace skimwing
