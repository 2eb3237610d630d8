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
    bool background_covers = false;  // opaque and the picture's size: nothing under it shows
    SDL_Texture* bird = nullptr;     // already stretched to BIRD_SIZE x BIRD_SIZE
    std::array<SDL_Texture*, 3> pipe_sprites{};  // indexed by Pipe::type
    TTF_Font* font = nullptr;
    Bytes font_data;                           // the font reads its glyphs from here
    Uint32 picture = SDL_PIXELFORMAT_UNKNOWN;  // the pixels all of it is drawn into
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

// Makes a texture of `image` for pixels of the `picture` format (what the
// renderer draws into: picture_format, screen.hpp), kept in that format's
// channel order, with alpha where the image has it. Drawing it is then a
// copy or a blend, never a conversion of every pixel in every frame, as
// it would be on a software renderer whose pixels are in another order
// than the one SDL picks (the page's are). SDL_PIXELFORMAT_UNKNOWN, or a
// picture of another kind, leaves the choice to SDL. Frees nothing; on
// failure returns nullptr with SDL's reason.
SDL_Texture* texture_for_picture(SDL_Renderer* renderer, SDL_Surface* image, Uint32 picture,
                                 std::string& reason);

// Turns the bytes of one PNG file into a texture, stretched as asked and
// kept as texture_for_picture keeps it, as start-up does with each image.
// On failure returns nullptr with the reason.
SDL_Texture* texture_from_png(SDL_Renderer* renderer, Uint32 picture, const Bytes& png,
                              Stretch stretch, std::string& reason);

// Loads the five images in order, stretches the bird, starts the text
// renderer and opens the font, all relative to the working directory; the
// images are kept for pixels of the `picture` format (texture_for_picture),
// and so are the text lines drawn with the font (Assets::picture). On
// failure returns false with a message naming the file (or the text
// renderer) and the reason; what was loaded stays in `assets` for
// free_assets.
bool load_assets(SDL_Renderer* renderer, Uint32 picture, Assets& assets, std::string& error);

void free_assets(Assets& assets);

}  // namespace skimwing
