#include "special_files.hpp"

#include <windows.h>

namespace skimwing::testing {

// Pipes live in a name space of their own, not in a folder; the server's
// end stays open, so that the name can be opened at all.
SpecialFiles make_special_files(const std::filesystem::path&)
{
    SpecialFiles special;
    const std::string pipe = "\\\\.\\pipe\\skimwing-test-" + std::to_string(GetCurrentProcessId());
    HANDLE server =
        CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 4, 0, 0, 0, nullptr);
    if (server != INVALID_HANDLE_VALUE) {
        special.keep = std::shared_ptr<void>(server, CloseHandle);
        special.files.push_back({pipe, "not a regular file"});
    }
    special.files.push_back({"NUL", "not a regular file"});
    return special;
}

}  // namespace skimwing::testing
