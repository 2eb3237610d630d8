// A picture of the game's size on an offscreen screen (offscreen.hpp), so
// the drawing can be read back pixel by pixel without a display. The
// images are small solid-colour stand-ins made here, each in its own
// colour, so every pixel tells which image it came from.
#pragma once

#include "draw.hpp"
#include "draw_scene.hpp"
#include "game/world.hpp"
#include "offscreen.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace skimwing::testing {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c)
    {
        return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
    }
};

inline constexpr Rgb WHITE_RGB{255, 255, 255};
inline constexpr Rgb RED_RGB{255, 0, 0};
inline constexpr Rgb SKY{90, 160, 220};
// The background's transparent hole, where the white fill shows through.
inline constexpr SDL_Rect HOLE{600, 420, 40, 40};
inline constexpr Rgb PIPE_COLOURS[3]{{30, 140, 30}, {150, 40, 150}, {220, 180, 0}};
// Every column image ends in a band of this colour along its bottom edge,
// which tells which way up it is drawn.
inline constexpr Rgb BAND{60, 60, 60};
inline constexpr int BAND_ROWS = 4;
inline constexpr Rgb BIRD{250, 120, 0};
// The bird's transparent top-left corner, through which what lies under
// the bird shows.
inline constexpr SDL_Rect BIRD_NOTCH{0, 0, 10, 10};

inline constexpr Rgb GAME_OVER_RGB{150, 75, 0};
inline constexpr Rgb SCORE_RGB{0, 0, 0};

struct Patch {
    SDL_Rect place;
    Rgb colour;
    int alpha;
};

// An image in one colour with patches painted over it.
inline SDL_Texture* make_image(SDL_Renderer* renderer, int w, int h, Rgb colour,
                               std::initializer_list<Patch> patches)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (image == nullptr) {
        return nullptr;
    }
    SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, colour.r, colour.g, colour.b, 255));
    for (const Patch& p : patches) {
        SDL_FillRect(image, &p.place,
                     SDL_MapRGBA(image->format, p.colour.r, p.colour.g, p.colour.b, p.alpha));
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_FreeSurface(image);
    return texture;
}

// One pixel of a 32-bit surface, as its colour channels.
inline SDL_Color pixel_of(const SDL_Surface* surface, int x, int y)
{
    const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::copy_n(row + x * 4, 4, reinterpret_cast<unsigned char*>(&value));
    SDL_Color c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

class Picture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(offscreen.ready()) << offscreen.error;
        assets.background = make_image(screen, WIDTH, HEIGHT, SKY, {{HOLE, {0, 0, 0}, 0}});
        for (std::size_t i = 0; i < assets.pipe_sprites.size(); ++i) {
            const SDL_Rect band{0, PIPE_HEIGHT - BAND_ROWS, PIPE_WIDTH, BAND_ROWS};
            assets.pipe_sprites[i] =
                make_image(screen, PIPE_WIDTH, PIPE_HEIGHT, PIPE_COLOURS[i], {{band, BAND, 255}});
        }
        assets.bird = make_image(screen, BIRD_SIZE, BIRD_SIZE, BIRD, {{BIRD_NOTCH, {0, 0, 0}, 0}});
        ASSERT_NE(assets.background, nullptr) << SDL_GetError();
        ASSERT_NE(assets.bird, nullptr) << SDL_GetError();
        for (SDL_Texture* sprite : assets.pipe_sprites) {
            ASSERT_NE(sprite, nullptr) << SDL_GetError();
        }
        assets.font = TTF_OpenFont(SKIMWING_FONT_FILE, FONT_SIZE);
        ASSERT_NE(assets.font, nullptr) << TTF_GetError();
    }

    // Paints the state with the outlines on or off and waits for the
    // renderer to finish, so the pixels can be read.
    void draw(const GameState& state, bool outlines = false)
    {
        draw_scene(screen, state, assets, lines, outlines);
        SDL_RenderFlush(screen);
    }

    Rgb at(int x, int y) const
    {
        const SDL_Color c = pixel_of(surface, x, y);
        return {c.r, c.g, c.b};
    }

    // Every pixel of `area` (clipped to the picture) has the colour.
    ::testing::AssertionResult filled(SDL_Rect area, Rgb colour) const
    {
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, HEIGHT); ++y) {
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, WIDTH); ++x) {
                if (at(x, y) != colour) {
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                         << at(x, y) << ", not " << colour;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The smallest rectangle holding every pixel of the colour; empty when
    // there is none.
    SDL_Rect box_of(Rgb colour) const
    {
        int left = WIDTH, top = HEIGHT, right = -1, bottom = -1;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (at(x, y) == colour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0) {
            return {0, 0, 0, 0};
        }
        return {left, top, right - left + 1, bottom - top + 1};
    }

    int count_of(Rgb colour) const
    {
        int count = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                count += at(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    // A line as the text renderer makes it with the game's font, for the
    // tests to compare the picture against; the caller frees it.
    SDL_Surface* reference_text(const char* text, Rgb colour) const
    {
        const SDL_Color ink{static_cast<Uint8>(colour.r), static_cast<Uint8>(colour.g),
                            static_cast<Uint8>(colour.b), 255};
        return TTF_RenderUTF8_Blended(assets.font, text, ink);
    }

    // The largest difference in any channel between the picture and `text`
    // laid with its top-left at (x, y) over a plain `under` colour.
    int text_mismatch(const SDL_Surface* text, int x, int y, Rgb under) const
    {
        if (x < 0 || y < 0 || x + text->w > WIDTH || y + text->h > HEIGHT) {
            return 255;
        }
        int worst = 0;
        for (int ty = 0; ty < text->h; ++ty) {
            for (int tx = 0; tx < text->w; ++tx) {
                const SDL_Color c = pixel_of(text, tx, ty);
                const auto blend = [&](int ink, int paper) {
                    return (ink * c.a + paper * (255 - c.a) + 127) / 255;
                };
                const Rgb want{blend(c.r, under.r), blend(c.g, under.g), blend(c.b, under.b)};
                const Rgb got = at(x + tx, y + ty);
                worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                                  std::abs(got.b - want.b)});
            }
        }
        return worst;
    }

    Offscreen offscreen{WIDTH, HEIGHT, SDL_PIXELFORMAT_RGB888};
    SDL_Surface* const surface = offscreen.surface;
    SDL_Renderer* const screen = offscreen.renderer();
    Assets& assets = offscreen.game.assets;
    ScoreLines& lines = offscreen.game.lines;
};

enum class Phase { idle, playing, over };

// The start-up world in the phase a test wants, with the bird and the
// columns where it wants them.
inline GameState scene(Phase phase, std::vector<Pipe> pipes = {}, double bird_y = 275,
                       int score = 0)
{
    GameState state = make_start_state(7);
    state.game_active = phase == Phase::playing;
    state.game_over = phase == Phase::over;
    state.bird_y = bird_y;
    state.bird_hitbox = {bird_x, bird_row(bird_y), BIRD_SIZE, BIRD_SIZE};
    state.pipes = std::move(pipes);
    state.score = score;
    return state;
}

}  // namespace skimwing::testing
