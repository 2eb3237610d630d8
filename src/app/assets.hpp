// The images and the font, loaded once at start-up and held until shutdown.
#pragma once

#include "asset_files.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <string>

namespace skimwing {

struct Assets {
    bool ttf_started = false;  // the text renderer, started for the font
    SDL_Texture* background = nullptr;
    SDL_Texture* bird = nullptr;                 // already stretched to BIRD_SIZE x BIRD_SIZE
    std::array<SDL_Texture*, 3> pipe_sprites{};  // indexed by Pipe::type
    TTF_Font* font = nullptr;
    Bytes font_data;  // the font reads its glyphs from here
};

inline constexpr const char* BACKGROUND_PATH = "assets/background.png";
inline constexpr const char* BIRD_PATH = "assets/bird.png";
inline constexpr std::array<const char*, 3> PIPE_SPRITE_PATHS{
    "assets/beerstack1-w100.png", "assets/beerstack2-w100.png", "assets/beerstack3-w100.png"};
inline constexpr const char* FONT_PATH = "assets/freesansbold.ttf";
inline constexpr int FONT_SIZE = 72;

// How an image is sized once loaded: the bird is stretched to its square,
// everything else is drawn at the size it comes in.
enum class Stretch {
    none,
    to_bird_size,
};

// Turns the bytes of one PNG file into a texture, stretched as asked, as
// start-up does with each image. On failure returns nullptr with the
// reason.
SDL_Texture* texture_from_png(SDL_Renderer* renderer, const Bytes& png, Stretch stretch,
                              std::string& reason);

// Loads the five images in order, stretches the bird, starts the text
// renderer and opens the font, all relative to the working directory. On
// failure returns false with a message naming the file (or the text
// renderer) and the reason; what was loaded stays in `assets` for
// free_assets.
bool load_assets(SDL_Renderer* renderer, Assets& assets, std::string& error);

void free_assets(Assets& assets);

}  // namespace skimwing
