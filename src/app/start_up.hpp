// Start-up's guard against what can go wrong before the game runs, and the
// message a player gets when it does: the standard streams made safe to
// write, the resource that ran out named, and the message shown where a
// player of the system looks. The message has a file per system; Linux's
// file has the guards (and the crash guard its window system starts SDL
// in, linux/crash_guard.hpp). Windows and the page, which open no
// descriptors of their own and can run short only of memory, share
// start_up_default.cpp. Chosen in CMakeLists.txt.
#pragma once

#include <string>

namespace skimwing {

// Called first thing in main, before any library opens anything: any of
// the standard input, output and error that is closed is opened on the
// system's empty device, so that no file the game or a library opens later
// (the window system's connection above all) takes its number and receives
// what is written to the standard error. False when that cannot be done;
// the game then cannot start. A slot every system has, though only Linux
// has the danger: nothing but main runs that early.
bool open_standard_streams();

// After a start-up step failed: what the system ran out of, such as "out of
// file descriptors (at most 6 may be open)", when that is why; empty when
// nothing ran short. Libraries tend to blame something else (a missing
// display, a missing file) for the descriptor or the memory they were
// denied. Called by main to word the failure; opens and frees a little.
// Memory is asked the same way everywhere (memory_shortage.hpp).
std::string exhausted_resource();

// Tells the player why the game could not start, or could not go on (its
// window system's connection lost): "skimwing: MESSAGE" on the standard
// error, and wherever else a player of this system looks. Called by main,
// once, before it returns a failure.
void report_startup_error(const std::string& message);

}  // namespace skimwing
