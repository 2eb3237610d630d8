// The game's files at start-up: whole files read into memory (read_file,
// files.hpp), PNG images checked before they are decoded, and the font
// opened from memory, so that nothing is read from disk once the game runs.
#pragma once

#include "files.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace skimwing {

// Larger images than this are refused before decoding: SDL_image would
// otherwise overflow its row offsets or try to allocate gigabytes.
inline constexpr int MAX_IMAGE_SIDE = 4096;
// Decodes a PNG held in memory into a surface that keeps its alpha.
// Refuses anything that is not a PNG, is cut short, or declares a size of
// more than MAX_IMAGE_SIDE on a side, before handing it to the decoder.
SDL_Surface* decode_png(const Bytes& bytes, std::string& reason);

// Opens a TrueType font from memory at the given size and renders every
// character of the text lines with it once, since a damaged font can open
// and still fail to draw, or draw nothing visible. The bytes must outlive
// the font.
TTF_Font* open_font(const Bytes& bytes, int size, std::string& reason);

}  // namespace skimwing
