#include "special_files.hpp"

#include <sys/stat.h>

namespace skimwing::testing {

SpecialFiles make_special_files(const std::filesystem::path& folder)
{
    SpecialFiles special;
    const std::filesystem::path pipe = folder / "pipe";
    if (mkfifo(pipe.c_str(), 0600) == 0) {
        special.files.push_back({pipe.string(), "not a regular file"});
    }
    special.files.push_back({"/dev/zero", "not a regular file"});
    return special;
}

}  // namespace skimwing::testing
