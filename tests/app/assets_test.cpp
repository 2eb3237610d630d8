#include "assets.hpp"
#include "bad_files.hpp"
#include "game/settings.hpp"
#include "offscreen.hpp"
#include "test_files.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace skimwing {
namespace {

using testing::png_of;
using testing::TempFolder;
using testing::write_file;

constexpr std::array<SDL_Color, 3> PIPE_COLOURS{
    {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}}};
constexpr SDL_Color LIGHT{250, 240, 10, 255};
constexpr SDL_Color DARK{20, 10, 90, 255};

Uint32 argb(SDL_Color colour)
{
    return Uint32{colour.a} << 24 | Uint32{colour.r} << 16 | Uint32{colour.g} << 8 | colour.b;
}

// A 6 x 4 bird of light and dark stripes one pixel wide: any smoothing when
// it is stretched would mix the two.
Bytes striped_bird()
{
    SDL_Surface* bird = testing::filled_surface(6, 4, LIGHT);
    for (int y = 0; y < bird->h; ++y) {
        for (int x = 1; x < bird->w; x += 2) {
            static_cast<Uint32*>(bird->pixels)[y * bird->pitch / 4 + x] = argb(DARK);
        }
    }
    Bytes png = testing::encode_png(bird);
    SDL_FreeSurface(bird);
    return png;
}

// Runs each test in a folder of stand-in assets, on an offscreen screen, so
// the textures can be read back.
class LoadAssets : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        std::filesystem::create_directory(folder.path / "assets");
        write_file(folder.path / BACKGROUND_PATH, png_of(WIDTH, HEIGHT, {90, 160, 220, 255}));
        write_file(folder.path / BIRD_PATH, striped_bird());
        for (std::size_t i = 0; i < PIPE_SPRITE_PATHS.size(); ++i) {
            write_file(folder.path / PIPE_SPRITE_PATHS[i],
                       png_of(PIPE_WIDTH, PIPE_HEIGHT, PIPE_COLOURS[i]));
        }
        std::filesystem::copy_file(SKIMWING_FONT_FILE, folder.path / FONT_PATH);
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        ASSERT_TRUE(offscreen.ready()) << offscreen.error;
    }

    void TearDown() override { std::filesystem::current_path(previous_folder); }

    // The texture's pixels as the renderer draws them onto black.
    std::vector<Uint32> pixels_of(SDL_Texture* texture, int w, int h)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect place{0, 0, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &place);
        std::vector<Uint32> pixels(static_cast<std::size_t>(w * h));
        SDL_RenderReadPixels(renderer, &place, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        return pixels;
    }

    TempFolder folder;
    std::filesystem::path previous_folder;
    testing::Offscreen offscreen{WIDTH, HEIGHT, SDL_PIXELFORMAT_ARGB8888};
    SDL_Renderer* const renderer = offscreen.renderer();
    Assets& assets = offscreen.game.assets;
};

TEST_F(LoadAssets, LoadsTheFiveImagesInTheirPlacesAndTheFont)
{
    std::string error;
    ASSERT_TRUE(load_assets(renderer, SDL_PIXELFORMAT_ARGB8888, assets, error)) << error;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(assets.background, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, WIDTH);
    EXPECT_EQ(h, HEIGHT);
    for (std::size_t i = 0; i < assets.pipe_sprites.size(); ++i) {
        SCOPED_TRACE(i);
        SDL_QueryTexture(assets.pipe_sprites[i], nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, PIPE_WIDTH);
        EXPECT_EQ(h, PIPE_HEIGHT);
        EXPECT_EQ(pixels_of(assets.pipe_sprites[i], 1, 1)[0], argb(PIPE_COLOURS[i]));
    }
    EXPECT_NE(assets.font, nullptr);
}

TEST_F(LoadAssets, StretchesTheBirdOnceWithoutSmoothing)
{
    std::string error;
    ASSERT_TRUE(load_assets(renderer, SDL_PIXELFORMAT_ARGB8888, assets, error)) << error;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(assets.bird, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, BIRD_SIZE);
    EXPECT_EQ(h, BIRD_SIZE);
    const std::vector<Uint32> pixels = pixels_of(assets.bird, BIRD_SIZE, BIRD_SIZE);
    const std::set<Uint32> colours(pixels.begin(), pixels.end());
    EXPECT_EQ(colours, (std::set<Uint32>{argb(LIGHT), argb(DARK)}));
    // Six stripes across 50 pixels: each 8 or 9 wide, alternating.
    EXPECT_EQ(pixels[0], argb(LIGHT));
    EXPECT_EQ(pixels[10], argb(DARK));
    EXPECT_EQ(pixels[49], argb(DARK));
}

TEST_F(LoadAssets, NamesTheFirstFileThatFailsAndKeepsWhatItLoaded)
{
    std::filesystem::remove(BIRD_PATH);
    std::string error;
    EXPECT_FALSE(load_assets(renderer, SDL_PIXELFORMAT_ARGB8888, assets, error));
    EXPECT_EQ(error, "cannot load \"assets/bird.png\": No such file or directory");
    EXPECT_NE(assets.background, nullptr);  // for free_assets to release
    EXPECT_EQ(assets.bird, nullptr);
}

// Every way a file of the game can be broken stops the loading with a
// message that names that very file and gives the reason. The whole game's
// start-up with a few of them is tests/x11/broken_files_test.sh.
TEST_F(LoadAssets, RefusesEveryBrokenFileNamingItAndTheReason)
{
    struct Case {
        std::string path;
        const char* how;
        const char* reason;
    };
    std::vector<Case> cases;
    for (const char* image : {BACKGROUND_PATH, BIRD_PATH, PIPE_SPRITE_PATHS[0],
                              PIPE_SPRITE_PATHS[1], PIPE_SPRITE_PATHS[2]}) {
        for (auto [how, reason] : {std::pair{"missing", "No such file or directory"},
                                   {"empty", "the file is empty"},
                                   {"cut half", "the file is cut short"},
                                   {"text", "not a PNG image"},
                                   {"flip 0 4", "not a PNG image"},
                                   {"directory", "Is a directory"},
                                   {"png-size 30000 30000", "declares a size of 30000 x 30000"}}) {
            cases.push_back({image, how, reason});
        }
    }
    for (auto [how, reason] : {std::pair{"missing", "No such file or directory"},
                               {"empty", "the file is empty"},
                               {"text", "not a usable font"},
                               {"cut half", "the font renders text as nothing visible"}}) {
        cases.push_back({FONT_PATH, how, reason});
    }
    // Without its folder, the first file the game looks for is the background.
    cases.push_back({"assets", "missing", "No such file or directory"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.how);
        const std::filesystem::path kept = folder.path / "kept";
        std::filesystem::copy(folder.path / "assets", kept);
        std::string error;
        ASSERT_TRUE(testing::break_file(c.path, c.how, error)) << error;
        EXPECT_FALSE(load_assets(renderer, SDL_PIXELFORMAT_ARGB8888, assets, error));
        const std::string file = c.path == "assets" ? BACKGROUND_PATH : c.path;
        const std::string expected = "cannot load \"" + file + "\": ";
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        free_assets(assets);
        std::filesystem::remove_all(folder.path / "assets");
        std::filesystem::rename(kept, folder.path / "assets");
    }
    std::string error;
    EXPECT_TRUE(load_assets(renderer, SDL_PIXELFORMAT_ARGB8888, assets, error))
        << "once mended: " << error;
}

}  // namespace
}  // namespace skimwing
