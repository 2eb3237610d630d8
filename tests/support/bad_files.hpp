// Broken copies of good files, for the tests of what the game does with
// them: cut short, bytes flipped, or a PNG header that lies about the
// image's size while staying well-formed; and break_file, which breaks a
// file in place in one of the ways the tests name, for the gtest tests
// and, through tests/support/break_file.cpp, the script tests alike.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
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

namespace detail {

// The words of `text`, split at spaces.
inline std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

// How many numbers follow each way of breaking a file.
inline int numbers_after(std::string_view way)
{
    if (way == "missing" || way == "empty" || way == "text" || way == "directory") {
        return 0;
    }
    if (way == "cut") {
        return 1;
    }
    if (way == "flip" || way == "png-size") {
        return 2;
    }
    return -1;
}

}  // namespace detail

// Breaks the file (or folder) at `path` in place in the way `how` names:
//   missing          removes it, with all it holds
//   empty            leaves it empty
//   text             puts a line of text where it was
//   directory        puts an empty folder where it was
//   cut LENGTH|half  keeps its first LENGTH bytes, or half of them
//   flip AT COUNT    flips every bit of COUNT bytes from AT on
//   png-size W H     makes a PNG declare W x H pixels
// Says in `error` what went wrong when it could not.
inline bool break_file(const std::filesystem::path& path, std::string_view how, std::string& error)
{
    const std::vector<std::string_view> words = detail::words_of(how);
    const std::string_view way = words.empty() ? "" : words[0];
    const bool half = way == "cut" && words.size() == 2 && words[1] == "half";
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 1; i < words.size() && !half; ++i) {
        std::uint32_t number = 0;
        const char* end = words[i].data() + words[i].size();
        const auto parsed = std::from_chars(words[i].data(), end, number);
        if (parsed.ec == std::errc{} && parsed.ptr == end) {
            numbers.push_back(number);
        }
    }
    const int wanted = detail::numbers_after(way);
    const bool well_formed = half || (wanted >= 0 && words.size() == numbers.size() + 1 &&
                                      numbers.size() == static_cast<std::size_t>(wanted));
    if (!well_formed) {
        error = "no such way to break a file: \"" + std::string(how) + "\"";
        return false;
    }

    FileBytes bytes;
    if (wanted > 0) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path.string();
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code failure;
    std::filesystem::remove_all(path, failure);
    if (!failure && way == "directory") {
        std::filesystem::create_directory(path, failure);
    }
    if (failure) {
        error = path.string() + ": " + failure.message();
        return false;
    }
    if (way == "missing" || way == "directory") {
        return true;
    }

    if (way == "text") {
        const std::string_view text = "this is not what the game expects\n";
        bytes.assign(text.begin(), text.end());
    } else if (way == "cut") {
        bytes = cut_short(bytes, half ? bytes.size() / 2 : numbers[0]);
    } else if (way == "flip") {
        bytes = flip_bytes(bytes, numbers[0], numbers[1]);
    } else if (way == "png-size") {
        bytes = declare_png_size(bytes, numbers[0], numbers[1]);
    }  // else empty
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace skimwing::testing
