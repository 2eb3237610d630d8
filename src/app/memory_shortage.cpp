// Whether memory ran short, asked the same way on every system.
#include "memory_shortage.hpp"

#include <cstddef>
#include <cstdlib>

namespace skimwing {

std::string memory_shortage()
{
    constexpr std::size_t MEMORY_HEADROOM = 32U << 20;
    // Volatile, or the compiler may take the unused block as given and
    // drop the allocation, answering that memory is always there.
    void* volatile room = std::malloc(MEMORY_HEADROOM);
    if (room == nullptr) {
        return "out of memory";
    }
    std::free(room);
    return {};
}

}  // namespace skimwing
