// An offscreen screen for the tests and the bench: a surface in memory of
// a given size and pixel format, SDL's software renderer painting into it
// with the WIDTH x HEIGHT picture laid out on it as on the game's screen
// (scaled and letterboxed where the sizes differ), and, when a folder is
// given, the game's assets loaded from it as start-up loads them. Nothing
// is shown anywhere: the picture is read back from the surface.
#pragma once

#include "assets.hpp"
#include "draw.hpp"
#include "game/settings.hpp"
#include "game_frame.hpp"
#include "screen.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace skimwing::testing {

// How a frame reaches the surface: painted straight into it, or painted
// into a picture apart and scaled once, as the game does on the software
// renderer when the screen is not the picture's size.
enum class Painting {
    straight,
    apart,
};

struct Offscreen {
    SDL_Surface* surface = nullptr;
    // What the main loop runs on: game.screen.renderer paints into the
    // surface, game.screen.picture is the picture apart, if any, and
    // game.assets are the game's when a folder was given.
    Game game;
    bool text_started = false;
    std::string error;  // why the screen could not be made; empty once it is

    // `asset_folder` holds the game's `assets` folder; without one no
    // assets are loaded and a test puts its own into game.assets. The text
    // renderer is started either way.
    Offscreen(int w, int h, Uint32 format, const char* asset_folder = nullptr,
              Painting painting = Painting::straight)
    {
        if (TTF_Init() != 0) {
            error = std::string("cannot start the text renderer: ") + TTF_GetError();
            return;
        }
        text_started = true;
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
        if (surface == nullptr) {
            error = std::string("cannot make the surface: ") + SDL_GetError();
            return;
        }
        // Not black, so bars around the picture must be painted to show.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
        SDL_Renderer*& screen = game.screen.renderer;
        screen = SDL_CreateSoftwareRenderer(surface);
        if (screen == nullptr || SDL_RenderSetLogicalSize(screen, WIDTH, HEIGHT) != 0) {
            error = std::string("cannot make the software renderer: ") + SDL_GetError();
            return;
        }
        if (painting == Painting::apart &&
            (game.screen.picture = make_offscreen_picture(screen, format)) == nullptr) {
            error = std::string("cannot make the picture apart: ") + SDL_GetError();
            return;
        }
        if (asset_folder != nullptr) {
            load_from(asset_folder);
        }
    }

    ~Offscreen()
    {
        free_drawing(game);
        SDL_FreeSurface(surface);
        if (text_started) {
            TTF_Quit();
        }
    }

    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ready() const { return error.empty(); }
    SDL_Renderer* renderer() const { return game.screen.renderer; }
    Assets& assets() { return game.assets; }

    // Paints the state and shows it, as a frame of the main loop does
    // without its part for the window system (which a screen in memory has
    // not, and which would allocate): the bars beside the picture only in
    // the first frame.
    void show(const GameState& state)
    {
        paint_stale_bars(game.screen);
        draw_frame(renderer(), state, game.assets, game.lines);
        finish_frame(game.screen);
        present_screen(game.screen);
    }

    // The surface once the renderer has finished painting into it.
    SDL_Surface* picture()
    {
        SDL_RenderFlush(renderer());
        return surface;
    }

  private:
    // load_assets reads relative to the working directory.
    void load_from(const char* folder)
    {
        std::error_code failed;
        const std::filesystem::path previous = std::filesystem::current_path(failed);
        std::filesystem::current_path(folder, failed);
        if (failed) {
            error = "cannot enter " + std::string(folder) + ": " + failed.message();
            return;
        }
        load_assets(renderer(), surface->format->format, game.assets, error);
        std::filesystem::current_path(previous, failed);
    }
};

}  // namespace skimwing::testing
