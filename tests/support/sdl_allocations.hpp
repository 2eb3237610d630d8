// Counting the heap use of SDL, SDL_image and SDL_ttf, through SDL's own
// allocator hooks. Only allocations are hooked: SDL's own free stays, so
// memory allocated before, during or after counting is freed alike.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>

namespace skimwing::testing {

// Every allocation counted since the program started counting; tests read
// it before and after the work they look at. Other counters may add to it.
inline std::atomic<long> allocations{0};

namespace sdl_hooks {
inline SDL_malloc_func malloc = nullptr;
inline SDL_calloc_func calloc = nullptr;
inline SDL_realloc_func realloc = nullptr;
inline SDL_free_func free = nullptr;

inline void* counting_malloc(std::size_t size)
{
    ++allocations;
    return malloc(size);
}

inline void* counting_calloc(std::size_t count, std::size_t size)
{
    ++allocations;
    return calloc(count, size);
}

inline void* counting_realloc(void* memory, std::size_t size)
{
    ++allocations;
    return realloc(memory, size);
}
}  // namespace sdl_hooks

// Counts SDL's allocations from now on. Returns false if SDL refuses.
inline bool start_counting_sdl_allocations()
{
    using namespace sdl_hooks;
    SDL_GetMemoryFunctions(&malloc, &calloc, &realloc, &free);
    return SDL_SetMemoryFunctions(counting_malloc, counting_calloc, counting_realloc, free) == 0;
}

inline void stop_counting_sdl_allocations()
{
    using namespace sdl_hooks;
    SDL_SetMemoryFunctions(malloc, calloc, realloc, free);
}

}  // namespace skimwing::testing
