// Broken copies of good files, for the tests of what the game does with
// them: cut short, bytes flipped, or a PNG header that lies about the
// image's size while staying well-formed. tests/support/break_file.cpp
// makes the same breakages on files for the script tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skimwing::testing {

using FileBytes = std::vector<unsigned char>;

// The first `length` bytes.
inline FileBytes cut_short(FileBytes bytes, std::size_t length)
{
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// Every bit flipped in `count` bytes from `at` on (as far as the file goes).
inline FileBytes flip_bytes(FileBytes bytes, std::size_t at, std::size_t count)
{
    for (std::size_t i = at; i < bytes.size() && i < at + count; ++i) {
        bytes[i] = static_cast<unsigned char>(~bytes[i]);
    }
    return bytes;
}

// The CRC-32 that closes every PNG chunk.
inline std::uint32_t png_crc(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Makes a PNG declare another size, with a header a decoder accepts: its
// checksum is made again. Leaves anything shorter than a header alone.
inline FileBytes declare_png_size(FileBytes png, std::uint32_t w, std::uint32_t h)
{
    if (png.size() < 33) {
        return png;
    }
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            png[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        }
    };
    put(16, w);
    put(20, h);
    put(29, png_crc(png.data() + 12, 17));  // over "IHDR" and its 13 bytes
    return png;
}

}  // namespace skimwing::testing
