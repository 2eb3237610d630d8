#include "asset_files.hpp"

#include <SDL_image.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace skimwing {

namespace {

constexpr std::array<unsigned char, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the first chunk: length, "IHDR", width, height.
constexpr std::size_t PNG_HEADER_BYTES = 24;

std::uint32_t big_endian(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

}  // namespace

bool read_file(const char* path, Bytes& bytes, std::string& reason)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    bytes.clear();
    std::array<unsigned char, 64 * 1024> chunk;
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
        if (static_cast<long>(bytes.size()) > MAX_FILE_BYTES) {
            reason = "the file is larger than 64 MB";
            ok = false;
            break;
        }
        if (got < chunk.size()) {
            if (std::ferror(file)) {
                reason = std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    return ok;
}

SDL_Surface* decode_png(const Bytes& bytes, std::string& reason)
{
    if (bytes.empty()) {
        reason = "the file is empty";
        return nullptr;
    }
    if (bytes.size() < PNG_HEADER_BYTES ||
        !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin()) ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        reason = "not a PNG image";
        return nullptr;
    }
    const std::uint32_t width = big_endian(bytes.data() + 16);
    const std::uint32_t height = big_endian(bytes.data() + 20);
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        reason = "the image declares a size of " + std::to_string(width) + " x " +
                 std::to_string(height) + ", more than " + std::to_string(MAX_IMAGE_SIDE) +
                 " x " + std::to_string(MAX_IMAGE_SIDE) + " or empty";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        reason = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (surface == nullptr) {
        reason = IMG_GetError();
        if (reason.empty()) {
            reason = "the PNG data cannot be decoded";
        }
    }
    return surface;
}

TTF_Font* open_font(const Bytes& bytes, int size, std::string& reason)
{
    if (bytes.empty()) {
        reason = "the file is empty";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        reason = SDL_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontRW(stream, 1, size);
    if (font == nullptr) {
        reason = std::string("not a usable font: ") + TTF_GetError();
        return nullptr;
    }
    SDL_Surface* probe = TTF_RenderUTF8_Blended(font, "Game Over - Score: 0123456789", {0, 0, 0, 255});
    if (probe == nullptr || probe->w == 0 || probe->h == 0) {
        reason = std::string("the font cannot render text: ") + TTF_GetError();
        SDL_FreeSurface(probe);
        TTF_CloseFont(font);
        return nullptr;
    }
    SDL_FreeSurface(probe);
    return font;
}

}  // namespace skimwing
