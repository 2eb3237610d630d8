#include "special_files.hpp"

namespace skimwing::testing {

// The page's file system (Emscripten's, in memory) has a few devices and no
// pipes: mkfifo fails there, so the pipe case cannot happen in a browser
// and is left out here. It has no /dev/zero either; /dev/null is a device
// on both.
SpecialFiles make_special_files(const std::filesystem::path&)
{
    SpecialFiles special;
    special.files.push_back({"/dev/null", "not a regular file"});
    return special;
}

}  // namespace skimwing::testing
