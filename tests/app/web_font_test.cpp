// The page's font holds only the glyphs of the characters the game's two
// lines can show (cmake/web.cmake): every line the game can draw must come
// out of it exactly as out of the whole font, pixel for pixel.
#include "assets.hpp"

#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool same_pixels(const SDL_Surface* a, const SDL_Surface* b)
{
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h) {
        return false;
    }
    const auto row_bytes = static_cast<std::size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch, row_bytes) != 0) {
            return false;
        }
    }
    return true;
}

TEST(WebFont, DrawsEveryLineOfTheGameAsTheWholeFont)
{
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* whole = TTF_OpenFont(SKIMWING_FONT_FILE, skimwing::FONT_SIZE);
    TTF_Font* page = TTF_OpenFont(SKIMWING_WEB_FONT_FILE, skimwing::FONT_SIZE);
    ASSERT_NE(whole, nullptr) << TTF_GetError();
    ASSERT_NE(page, nullptr) << TTF_GetError();
    // Every digit in every place up to four, and the widest scores.
    std::vector<int> scores{INT_MAX, INT_MIN, -1};
    for (int score = 0; score < 10000; score += score < 200 ? 1 : 37) {
        scores.push_back(score);
    }
    for (const char* words : {"Score: ", "Game Over - Score: "}) {
        for (const int score : scores) {
            const std::string line = words + std::to_string(score);
            SDL_Surface* expected = TTF_RenderUTF8_Blended(whole, line.c_str(), {0, 0, 0, 255});
            SDL_Surface* drawn = TTF_RenderUTF8_Blended(page, line.c_str(), {0, 0, 0, 255});
            EXPECT_TRUE(same_pixels(expected, drawn)) << '"' << line << '"';
            SDL_FreeSurface(drawn);
            SDL_FreeSurface(expected);
        }
    }
    TTF_CloseFont(page);
    TTF_CloseFont(whole);
    TTF_Quit();
}

}  // namespace
