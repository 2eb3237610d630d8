// Start-up's guard where the system needs none of it: the game opens its
// files as handles of the system's own (on Windows), or runs without
// processes and descriptors of its own (in a page), so no closed standard
// stream can lend its number to one of them; and what can run short there
// is memory.
#include "start_up.hpp"

#include "memory_shortage.hpp"

namespace skimwing {

bool open_standard_streams()
{
    return true;
}

std::string exhausted_resource()
{
    return memory_shortage();
}

}  // namespace skimwing
