#include "assets.hpp"

#include "game/settings.hpp"

namespace skimwing {

namespace {

std::string cannot_load(const char* path, const std::string& reason)
{
    return std::string("cannot load \"") + path + "\": " + reason;
}

// A plain nearest-pixel resize that copies alpha rather than blending it.
// Both sides share one format, which SDL's scaler needs.
SDL_Surface* stretch_image(SDL_Surface* image, int w, int h, std::string& reason)
{
    SDL_Surface* source = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = source != nullptr && stretched != nullptr &&
                    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE) == 0 &&
                    SDL_BlitScaled(source, nullptr, stretched, nullptr) == 0;
    SDL_FreeSurface(source);
    if (!ok) {
        reason = SDL_GetError();
        SDL_FreeSurface(stretched);
        return nullptr;
    }
    return stretched;
}

// The format an image is kept in for pixels of the `picture` format, or
// SDL_PIXELFORMAT_UNKNOWN for SDL to choose.
Uint32 kept_format(Uint32 picture, bool alpha)
{
    switch (picture) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888:
        return alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888:
        return alpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_BGR888;
    default:
        return SDL_PIXELFORMAT_UNKNOWN;
    }
}

SDL_Texture* load_texture(SDL_Renderer* renderer, Uint32 picture, const char* path, Stretch stretch,
                          std::string& error)
{
    Bytes bytes;
    std::string reason;
    SDL_Texture* texture = nullptr;
    if (read_file(path, bytes, reason)) {
        texture = texture_from_png(renderer, picture, bytes, stretch, reason);
    }
    if (texture == nullptr) {
        error = cannot_load(path, reason);
    }
    return texture;
}

}  // namespace

SDL_Texture* texture_for_picture(SDL_Renderer* renderer, SDL_Surface* image, Uint32 picture,
                                 std::string& reason)
{
    const bool alpha = image->format->Amask != 0 || SDL_HasColorKey(image) == SDL_TRUE;
    const Uint32 kept = kept_format(picture, alpha);
    SDL_Surface* converted = nullptr;
    if (kept != SDL_PIXELFORMAT_UNKNOWN && kept != image->format->format) {
        converted = SDL_ConvertSurfaceFormat(image, kept, 0);
        if (converted == nullptr) {
            reason = std::string("cannot convert the image: ") + SDL_GetError();
            return nullptr;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTextureFromSurface(renderer, converted != nullptr ? converted : image);
    SDL_FreeSurface(converted);
    if (texture == nullptr) {
        reason = std::string("cannot make a texture: ") + SDL_GetError();
    }
    return texture;
}

SDL_Texture* texture_from_png(SDL_Renderer* renderer, Uint32 picture, const Bytes& png,
                              Stretch stretch, std::string& reason)
{
    SDL_Surface* image = decode_png(png, reason);
    if (image == nullptr) {
        return nullptr;
    }
    if (stretch == Stretch::to_bird_size) {
        SDL_Surface* stretched = stretch_image(image, BIRD_SIZE, BIRD_SIZE, reason);
        SDL_FreeSurface(image);
        image = stretched;
        if (image == nullptr) {
            reason = "cannot stretch the image: " + reason;
            return nullptr;
        }
    }
    SDL_Texture* texture = texture_for_picture(renderer, image, picture, reason);
    SDL_FreeSurface(image);
    return texture;
}

bool load_assets(SDL_Renderer* renderer, Uint32 picture, Assets& assets, std::string& error)
{
    assets.picture = picture;
    assets.background = load_texture(renderer, picture, BACKGROUND_PATH, Stretch::none, error);
    if (assets.background == nullptr) {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_BlendMode blending = SDL_BLENDMODE_BLEND;
    assets.background_covers = SDL_QueryTexture(assets.background, nullptr, nullptr, &w, &h) == 0 &&
                               SDL_GetTextureBlendMode(assets.background, &blending) == 0 &&
                               blending == SDL_BLENDMODE_NONE && w >= WIDTH && h >= HEIGHT;
    assets.bird = load_texture(renderer, picture, BIRD_PATH, Stretch::to_bird_size, error);
    if (assets.bird == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < PIPE_SPRITE_PATHS.size(); ++i) {
        assets.pipe_sprites[i] =
            load_texture(renderer, picture, PIPE_SPRITE_PATHS[i], Stretch::none, error);
        if (assets.pipe_sprites[i] == nullptr) {
            return false;
        }
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the text renderer: ") + TTF_GetError();
        return false;
    }
    assets.ttf_started = true;
    std::string reason;
    if (read_file(FONT_PATH, assets.font_data, reason)) {
        assets.font = open_font(assets.font_data, FONT_SIZE, reason);
    }
    if (assets.font == nullptr) {
        error = cannot_load(FONT_PATH, reason);
        return false;
    }
    return true;
}

void free_assets(Assets& assets)
{
    if (assets.font != nullptr) {
        TTF_CloseFont(assets.font);
    }
    for (SDL_Texture* sprite : assets.pipe_sprites) {
        if (sprite != nullptr) {
            SDL_DestroyTexture(sprite);
        }
    }
    if (assets.bird != nullptr) {
        SDL_DestroyTexture(assets.bird);
    }
    if (assets.background != nullptr) {
        SDL_DestroyTexture(assets.background);
    }
    if (assets.ttf_started) {
        TTF_Quit();
    }
    assets = Assets{};
}

}  // namespace skimwing
