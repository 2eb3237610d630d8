#include "asset_files.hpp"
#include "bad_files.hpp"
#include "special_files.hpp"
#include "test_files.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace skimwing {
namespace {

using testing::cut_short;
using testing::declare_png_size;
using testing::encode_png;
using testing::png_of;
using testing::TempFolder;
using testing::utf8;
using testing::write_file;

constexpr SDL_Color HALF_RED{255, 0, 0, 128};

std::array<int, 4> rgba(SDL_Color colour)
{
    return {colour.r, colour.g, colour.b, colour.a};
}

// Bytes that a reader must refuse, and the reason it must give.
struct Refusal {
    const char* name;
    Bytes bytes;
    const char* reason;
};

Bytes text_bytes(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

// A small image whose data does not compress to nothing, so that cutting
// it anywhere cuts real image data.
Bytes noisy_png()
{
    SDL_Surface* surface = testing::filled_surface(16, 16, HALF_RED);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int i = 0; i < 16 * 16; ++i) {
        pixels[i] = 0x80000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    }
    Bytes bytes = encode_png(surface);
    SDL_FreeSurface(surface);
    return bytes;
}

TEST(ReadFile, ReadsTheWholeFileAndAnEmptyOneAsNothing)
{
    TempFolder folder;
    Bytes content(300 * 1024);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<unsigned char>(i * 31 + i / 977);
    }
    write_file(folder.path / "full", content);
    write_file(folder.path / "empty", {});

    Bytes bytes{1, 2, 3};
    std::string reason;
    ASSERT_TRUE(read_file(utf8(folder.path / "full").c_str(), bytes, reason)) << reason;
    EXPECT_EQ(bytes, content);
    ASSERT_TRUE(read_file(utf8(folder.path / "empty").c_str(), bytes, reason)) << reason;
    EXPECT_TRUE(bytes.empty());
}

// A player's folder may be named in any language (C:\Users\Zoë\Spiele).
TEST(ReadFile, ReadsAFileWhosePathIsNotAscii)
{
    TempFolder folder;
    const std::filesystem::path inside = folder.path / u8"Zoë" / u8"Spiele – ĳ 游戏";
    std::filesystem::create_directories(inside);
    const Bytes content{'s', 'k', 'i', 'm'};
    write_file(inside / u8"hintergrund-ä.png", content);

    Bytes bytes;
    std::string reason;
    ASSERT_TRUE(read_file(utf8(inside / u8"hintergrund-ä.png").c_str(), bytes, reason)) << reason;
    EXPECT_EQ(bytes, content);
    EXPECT_FALSE(read_file(utf8(inside / u8"hintergrund-ö.png").c_str(), bytes, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(ReadFile, RefusesWhatCannotBeAFileOfTheGameWithoutHanging)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path / "folder");
    // Sparse: takes no room, but claims more than any file of the game.
    write_file(folder.path / "huge", {});
    std::filesystem::resize_file(folder.path / "huge", MAX_FILE_BYTES + 1);
    std::vector<testing::SpecialFile> cases{
        {utf8(folder.path / "missing"), "No such file or directory"},
        {utf8(folder.path / "folder"), "Is a directory"},
        {utf8(folder.path / "huge"), "the file is larger than 64 MB"},
    };
    const testing::SpecialFiles special = testing::make_special_files(folder.path);
    ASSERT_FALSE(special.files.empty());
    cases.insert(cases.end(), special.files.begin(), special.files.end());
    for (const testing::SpecialFile& c : cases) {
        SCOPED_TRACE(c.path);
        Bytes bytes;
        std::string reason;
        EXPECT_FALSE(read_file(c.path.c_str(), bytes, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(DecodePng, KeepsTheImagesSizeAndAlpha)
{
    std::string reason;
    SDL_Surface* image = decode_png(png_of(7, 3, HALF_RED), reason);
    ASSERT_NE(image, nullptr) << reason;
    EXPECT_EQ(image->w, 7);
    EXPECT_EQ(image->h, 3);
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(image->pixels)[0], image->format, &r, &g, &b, &a);
    EXPECT_EQ(rgba({r, g, b, a}), rgba(HALF_RED));
    SDL_FreeSurface(image);
}

TEST(DecodePng, RefusesNoPngAndOversizeImagesBeforeDecoding)
{
    auto declaring = [](std::uint32_t w, std::uint32_t h) {
        return declare_png_size(png_of(1, 1, HALF_RED), w, h);
    };
    const Bytes png = png_of(1, 1, HALF_RED);
    const Refusal cases[] = {
        {"empty", {}, "the file is empty"},
        {"text", text_bytes("this is not an image\n"), "not a PNG image"},
        {"signature only", cut_short(png, 8), "not a PNG image"},
        {"cut inside the header", cut_short(png, 20), "not a PNG image"},
        {"JPEG signature", Bytes{0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I',  'F',  0, 1,
                                 1,    0,    0,    1,    0, 1,    0,   0,   0xff, 0xdb, 0, 0x43},
         "not a PNG image"},
        // A few bytes that would make the decoder allocate 3.6 GB and
        // overflow its row offsets.
        {"30000 x 30000", declaring(30000, 30000),
         "the image declares a size of 30000 x 30000, more than 4096 x 4096 or empty"},
        {"one too wide", declaring(4097, 1), "the image declares a size of 4097 x 1"},
        {"one too tall", declaring(1, 4097), "the image declares a size of 1 x 4097"},
        {"no width", declaring(0, 10), "the image declares a size of 0 x 10"},
        {"beyond 32 bits signed", declaring(0x80000001u, 1),
         "the image declares a size of 2147483649 x 1"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        SDL_Surface* image = decode_png(c.bytes, reason);
        EXPECT_EQ(image, nullptr);
        SDL_FreeSurface(image);
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
}

TEST(DecodePng, AcceptsTheLargestAllowedSides)
{
    for (auto [w, h] : {std::pair{MAX_IMAGE_SIDE, 1}, std::pair{1, MAX_IMAGE_SIDE}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::string reason;
        SDL_Surface* image = decode_png(png_of(w, h, HALF_RED), reason);
        ASSERT_NE(image, nullptr) << reason;
        EXPECT_EQ(image->w, w);
        EXPECT_EQ(image->h, h);
        SDL_FreeSurface(image);
    }
}

TEST(DecodePng, RefusesAnImageCutAnywhere)
{
    const Bytes png = noisy_png();
    ASSERT_GT(png.size(), 200u);
    for (std::size_t length = 24; length < png.size(); ++length) {
        SCOPED_TRACE(length);
        std::string reason;
        SDL_Surface* image = decode_png(cut_short(png, length), reason);
        EXPECT_EQ(image, nullptr);
        SDL_FreeSurface(image);
        EXPECT_EQ(reason, "the file is cut short");
    }
}

class OpenFont : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        std::string reason;
        ASSERT_TRUE(read_file(SKIMWING_FONT_FILE, font_file, reason)) << reason;
    }
    void TearDown() override { TTF_Quit(); }

    Bytes font_file;
};

TEST_F(OpenFont, OpensTheGamesFont)
{
    std::string reason;
    TTF_Font* font = open_font(font_file, 72, reason);
    ASSERT_NE(font, nullptr) << reason;
    TTF_CloseFont(font);
}

// Where the table with the given tag lies in a TrueType file: its offset and
// its length, both 0 when there is none.
std::pair<std::size_t, std::size_t> find_table(const Bytes& font, const char* tag)
{
    const auto number = [&](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = value << 8 | font[at + i];
        }
        return value;
    };
    const std::size_t tables = number(4, 2);
    for (std::size_t entry = 12; entry < 12 + 16 * tables; entry += 16) {
        if (std::memcmp(font.data() + entry, tag, 4) == 0) {
            return {number(entry + 8, 4), number(entry + 12, 4)};
        }
    }
    return {0, 0};
}

// Overwrites the table of glyph outlines with garbage.
Bytes garbled_outlines(Bytes font)
{
    const auto [at, length] = find_table(font, "glyf");
    std::memset(font.data() + at, 0xff, length);
    return font;
}

// Claims 16 font units to the em instead of 1000, so that every glyph comes
// out some 60 times its size: the score lines would take gigabytes.
Bytes giant_glyphs(Bytes font)
{
    const auto [at, length] = find_table(font, "head");
    font[at + 18] = 0;  // unitsPerEm, big-endian
    font[at + 19] = 16;
    return font;
}

TEST_F(OpenFont, RefusesAFontThatCannotDrawTheTextLines)
{
    const Refusal cases[] = {
        {"empty", {}, "the file is empty"},
        {"not a font", png_of(4, 4, HALF_RED), "not a usable font: "},
        {"cut short", cut_short(font_file, 100'000), "the font renders text as nothing visible"},
        {"garbled outlines", garbled_outlines(font_file), "the font cannot render text: "},
        {"giant glyphs", giant_glyphs(font_file), "the font's glyphs are too large to draw"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        TTF_Font* font = open_font(c.bytes, 72, reason);
        EXPECT_EQ(font, nullptr);
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
}

}  // namespace
}  // namespace skimwing
