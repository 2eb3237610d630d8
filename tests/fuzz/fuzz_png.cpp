// Fuzz target: the images of start-up. Any bytes, as any of the five image
// files, go through what start-up does with them: the PNG checks, the
// decoder and the texture; and once more as the bird, which is stretched.
// Each must end in a texture or in an error with a reason, never in a
// crash, a hang or memory beyond the run's limit.
#include "assets.hpp"
#include "game/settings.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A software renderer needs no display, and takes textures of any size.
SDL_Renderer* screen = nullptr;

void load(const skimwing::Bytes& png, skimwing::Stretch stretch)
{
    std::string reason;
    SDL_Texture* texture =
        skimwing::texture_from_png(screen, SDL_PIXELFORMAT_ARGB8888, png, stretch, reason);
    if (texture == nullptr) {
        if (reason.empty()) {
            std::fprintf(stderr, "the image was refused without a reason\n");
            std::abort();
        }
        return;
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (w < 1 || h < 1 || w > skimwing::MAX_IMAGE_SIDE || h > skimwing::MAX_IMAGE_SIDE ||
        (stretch == skimwing::Stretch::to_bird_size &&
         (w != skimwing::BIRD_SIZE || h != skimwing::BIRD_SIZE))) {
        std::fprintf(stderr, "a texture of %d x %d came out\n", w, h);
        std::abort();
    }
    SDL_DestroyTexture(texture);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    screen = target == nullptr ? nullptr : SDL_CreateSoftwareRenderer(target);
    if (screen == nullptr || IMG_Init(IMG_INIT_PNG) != IMG_INIT_PNG) {
        std::fprintf(stderr, "cannot set up: %s\n", SDL_GetError());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const skimwing::Bytes png(data, data + size);
    load(png, skimwing::Stretch::none);
    load(png, skimwing::Stretch::to_bird_size);
    return 0;
}
