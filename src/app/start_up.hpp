// Start-up's guard against what can go wrong before the game runs, and the
// message a player gets when it does: the standard streams made safe to
// write, a crash inside a library's start-up turned into words, the
// resource that ran out named, and the message shown where a player of the
// system looks. Systems without the dangers share one default file; the
// message has a file per system; memory_shortage is the same everywhere.
// Chosen in CMakeLists.txt.
#pragma once

#include <string>

namespace skimwing {

// Called first thing in main, before any library opens anything: any of
// the standard input, output and error that is closed is opened on the
// system's empty device, so that no file the game or a library opens later
// (the window system's connection above all) takes its number and receives
// what is written to the standard error. False when that cannot be done;
// the game then cannot start.
bool open_standard_streams();

// From here until end_crash_guard, a crash inside a library (SDL's start-up
// on a window system it cannot handle, say) ends the game with
// "skimwing: MESSAGE" and a failure status, not with a signal and no word.
// Called by the screen's opening around SDL's start-up; where the system
// reports a crash itself, these do nothing.
void begin_crash_guard(const std::string& message);
void end_crash_guard();

// After a start-up step failed: what the system ran out of, such as "out of
// file descriptors (at most 6 may be open)", when that is why; empty when
// nothing ran short. Libraries tend to blame something else (a missing
// display, a missing file) for the descriptor or the memory they were
// denied. Called by main to word the failure; opens and frees a little.
std::string exhausted_resource();

// The part of exhausted_resource that is the same everywhere: "out of
// memory" when a failed step left less than a start-up's worth of memory
// free, empty otherwise.
std::string memory_shortage();

// Tells the player why the game could not start, or could not go on (its
// window system's connection lost): "skimwing: MESSAGE" on the standard
// error, and wherever else a player of this system looks. Called by main,
// once, before it returns a failure.
void report_startup_error(const std::string& message);

}  // namespace skimwing
