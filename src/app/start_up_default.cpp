// Start-up's guard where the system needs none of it: the game opens its
// files as handles of the system's own (on Windows), or runs without
// processes and descriptors of its own (in a page), so no closed standard
// stream can lend its number to one of them; a crash is reported by the
// system itself (Windows' own report, the browser's console); and what can
// run short there is memory.
#include "start_up.hpp"

namespace skimwing {

bool open_standard_streams()
{
    return true;
}

void begin_crash_guard(const std::string&) {}

void end_crash_guard() {}

std::string exhausted_resource()
{
    return memory_shortage();
}

}  // namespace skimwing
