// Images, files and folders made on the fly for the tests of the game's
// files, so that no test depends on the game's own art.
#pragma once

#include "asset_files.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace skimwing::testing {

// An ARGB surface of one colour; free it with SDL_FreeSurface.
inline SDL_Surface* filled_surface(int w, int h, SDL_Color colour)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    }
    return surface;
}

// The surface as the bytes of a PNG file.
inline Bytes encode_png(SDL_Surface* surface)
{
    Bytes bytes(4 * 1024 * 1024);
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr || IMG_SavePNG_RW(surface, stream, 0) != 0) {
        SDL_RWclose(stream);
        return {};
    }
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    return bytes;
}

inline Bytes png_of(int w, int h, SDL_Color colour)
{
    SDL_Surface* surface = filled_surface(w, h, colour);
    Bytes bytes = encode_png(surface);
    SDL_FreeSurface(surface);
    return bytes;
}

inline void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A path as the game names files: in UTF-8 on every system.
inline std::string utf8(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return {reinterpret_cast<const char*>(name.data()), name.size()};
}

// A fresh folder of its own, removed with everything in it at the end.
struct TempFolder {
    std::filesystem::path path;

    TempFolder()
    {
        std::random_device random;
        for (int tries = 0; tries < 100 && path.empty(); ++tries) {
            std::filesystem::path name = std::filesystem::temp_directory_path() /
                                         ("skimwing-test." + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(name, error)) {  // false when it was there
                path = name;
            }
        }
    }
    ~TempFolder()
    {
        if (!path.empty()) {
            std::filesystem::remove_all(path);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace skimwing::testing
