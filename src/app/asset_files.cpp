#include "asset_files.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace skimwing {

namespace {

constexpr std::array<unsigned char, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the first chunk: length, "IHDR", width, height.
constexpr std::size_t PNG_HEADER_BYTES = 24;

// Every character the two text lines can show.
constexpr const char* FONT_PROBE_TEXT = "Game Over - Score: 0123456789";

std::uint32_t big_endian(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

constexpr const char* EMPTY_FILE = "the file is empty";

// A stream over a whole file read into memory. An empty file is refused
// with a reason of its own: the decoders would only say they found nothing.
SDL_RWops* memory_stream(const Bytes& bytes, std::string& reason)
{
    if (bytes.empty()) {
        reason = EMPTY_FILE;
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        reason = SDL_GetError();
    }
    return stream;
}

// Whether every chunk after the signature lies wholly in the file, up to
// the closing IEND. The decoder would find a cut only part-way, and print
// its own complaint besides.
bool has_every_chunk(const Bytes& png)
{
    std::size_t at = PNG_SIGNATURE.size();
    while (png.size() - at >= 12) {  // length, type, data, checksum
        const std::uint64_t end = at + 12 + std::uint64_t{big_endian(png.data() + at)};
        if (end > png.size()) {
            return false;
        }
        if (std::memcmp(png.data() + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at = static_cast<std::size_t>(end);
    }
    return false;
}

// A damaged font can open and render a surface of the right size that
// shows nothing, so look for at least one pixel that is not transparent.
bool shows_ink(SDL_Surface* text)
{
    if (text->format->BytesPerPixel != 4 || SDL_LockSurface(text) != 0) {
        return false;
    }
    bool ink = false;
    for (int y = 0; y < text->h && !ink; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(text->pixels) + static_cast<std::ptrdiff_t>(y) * text->pitch);
        for (int x = 0; x < text->w && !ink; ++x) {
            ink = (row[x] & text->format->Amask) != 0;
        }
    }
    SDL_UnlockSurface(text);
    return ink;
}

}  // namespace

SDL_Surface* decode_png(const Bytes& bytes, std::string& reason)
{
    if (bytes.empty()) {
        reason = EMPTY_FILE;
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
                 std::to_string(height) + ", more than " + std::to_string(MAX_IMAGE_SIDE) + " x " +
                 std::to_string(MAX_IMAGE_SIDE) + " or empty";
        return nullptr;
    }
    if (!has_every_chunk(bytes)) {
        reason = "the file is cut short";
        return nullptr;
    }
    SDL_RWops* stream = memory_stream(bytes, reason);
    if (stream == nullptr) {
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
    SDL_RWops* stream = memory_stream(bytes, reason);
    if (stream == nullptr) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontRW(stream, 1, size);
    if (font == nullptr) {
        reason = std::string("not a usable font: ") + TTF_GetError();
        return nullptr;
    }
    // A damaged font can claim glyphs of any size, and SDL_ttf would then try
    // to make a surface of hundreds of megabytes for one line. Measuring
    // loads only the glyphs' metrics.
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, FONT_PROBE_TEXT, &w, &h) != 0) {
        reason = std::string("the font cannot render text: ") + TTF_GetError();
        TTF_CloseFont(font);
        return nullptr;
    }
    if (w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) {
        reason = "the font's glyphs are too large to draw: a line would be " + std::to_string(w) +
                 " x " + std::to_string(h) + " pixels";
        TTF_CloseFont(font);
        return nullptr;
    }
    SDL_Surface* probe = TTF_RenderUTF8_Blended(font, FONT_PROBE_TEXT, {0, 0, 0, 255});
    const bool renders = probe != nullptr && shows_ink(probe);
    if (!renders) {
        reason = probe == nullptr ? std::string("the font cannot render text: ") + TTF_GetError()
                                  : std::string("the font renders text as nothing visible");
        TTF_CloseFont(font);
    }
    SDL_FreeSurface(probe);
    return renders ? font : nullptr;
}

}  // namespace skimwing
