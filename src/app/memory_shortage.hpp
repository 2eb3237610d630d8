// Whether memory ran short, asked the same way on every system: part of
// what each system's exhausted_resource (start_up.hpp) names.
#pragma once

#include <string>

namespace skimwing {

// "out of memory" when a failed step left less than a start-up's worth of
// memory free, empty otherwise. Allocates and frees that much once.
std::string memory_shortage();

}  // namespace skimwing
