// Reading one of the game's files, whole, without ever blocking on
// something that is not a file: what the asset loader reads the images and
// the font with. One implementation file per kind of file API the systems
// have, chosen in CMakeLists.txt.
#pragma once

#include <string>
#include <vector>

namespace skimwing {

using Bytes = std::vector<unsigned char>;

// No file of the game comes near this; anything bigger is not ours.
inline constexpr long MAX_FILE_BYTES = 64L * 1024 * 1024;

// Reads the whole file at `path` (UTF-8, relative to the working folder)
// into `bytes`. Called at start-up only. On failure returns false with the
// reason, in the same words on every system where there are the same words;
// a folder, a pipe or a device of that name, or a file larger than
// MAX_FILE_BYTES, is refused without reading and without blocking.
bool read_file(const char* path, Bytes& bytes, std::string& reason);

}  // namespace skimwing
