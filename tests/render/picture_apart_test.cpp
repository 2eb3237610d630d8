// Painting the picture apart and scaling it once shows the WIDTH x HEIGHT
// picture scaled to the screen as a whole, centred between black bars.
#include "offscreen.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

namespace skimwing {
namespace {

// Paints two frames of the state on a w x h screen (white before), straight
// into it or apart, and returns what the screen shows; the caller frees it.
SDL_Surface* show(const GameState& state, int w, int h, testing::Painting painting)
{
    testing::Offscreen screen(w, h, SDL_PIXELFORMAT_RGB888, SKIMWING_SOURCE_DIR, painting);
    if (!screen.ready()) {
        ADD_FAILURE() << screen.error;
        return nullptr;
    }
    for (int frame = 0; frame < 2; ++frame) {
        screen.show(state);
    }
    return SDL_DuplicateSurface(screen.picture());
}

// Compares two surfaces of one size and format, colour channels only.
::testing::AssertionResult same_pixels(const SDL_Surface* got, const SDL_Surface* want)
{
    long different = 0;
    SDL_Point first{-1, -1};
    for (int y = 0; y < got->h; ++y) {
        const auto* got_row =
            reinterpret_cast<const Uint32*>(static_cast<const char*>(got->pixels) + y * got->pitch);
        const auto* want_row = reinterpret_cast<const Uint32*>(
            static_cast<const char*>(want->pixels) + y * want->pitch);
        for (int x = 0; x < got->w; ++x) {
            if ((got_row[x] & 0xffffff) != (want_row[x] & 0xffffff) && different++ == 0) {
                first = {x, y};
            }
        }
    }
    if (different == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << different << " pixels differ, the first at (" << first.x << ", " << first.y << ")";
}

TEST(PictureApart, ShowsThePictureScaledAsAWhole)
{
    GameState state = make_start_state(9);
    state.game_over = true;  // both text lines
    state.score = 12;
    state.pipes = {{150, 80, 0, false}, {450, 200, 1, false}, {750, 300, 2, false}};
    SDL_Surface* picture = show(state, WIDTH, HEIGHT, testing::Painting::straight);
    ASSERT_NE(picture, nullptr);

    struct Case {
        int w, h;
        SDL_Rect place;  // where the picture lands: wider screens get bars left and right
    };
    const Case cases[] = {
        {1920, 1080, {0, 12, 1920, 1056}},
        {1280, 1024, {0, 160, 1280, 704}},
        {2560, 1080, {298, 0, 1963, 1080}},
        {800, 600, {0, 80, 800, 440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SDL_Surface* shown = show(state, c.w, c.h, testing::Painting::apart);
        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(expected, nullptr);
        SDL_FillRect(expected, nullptr, SDL_MapRGB(expected->format, 0, 0, 0));
        SDL_Rect place = c.place;
        ASSERT_EQ(SDL_BlitScaled(picture, nullptr, expected, &place), 0) << SDL_GetError();
        EXPECT_TRUE(same_pixels(shown, expected));
        SDL_FreeSurface(expected);
        SDL_FreeSurface(shown);
    }
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace skimwing
