// Fuzz target: the font of start-up. Any bytes, as the font file, go
// through open_font at the game's size, which also renders a line: they
// must end in a usable font or in an error with a reason, never in a
// crash, a hang or memory beyond the run's limit.
#include "assets.hpp"

#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start the text renderer: %s\n", TTF_GetError());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const skimwing::Bytes bytes(data, data + size);
    std::string reason;
    TTF_Font* font = skimwing::open_font(bytes, skimwing::FONT_SIZE, reason);
    if (font == nullptr) {
        if (reason.empty()) {
            std::fprintf(stderr, "the font was refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    TTF_CloseFont(font);
    return 0;
}
