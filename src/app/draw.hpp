// Painting one frame of the game.
#pragma once

#include "assets.hpp"
#include "game/world.hpp"

#include <SDL.h>

namespace skimwing {

// The text lines' textures, kept from frame to frame while the score stays
// the same, so a steady frame rasterises no text.
struct ScoreLines {
    int score = -1;  // the score the textures show; -1 when none is made
    SDL_Texture* score_line = nullptr;
    SDL_Texture* game_over_line = nullptr;
};

// Paints the whole picture of the world into `screen`. Called by the main
// loop once per frame, after update_frame and before presenting. Reads the
// state and the assets and changes neither.
void draw_frame(SDL_Renderer* screen, const GameState& state, const Assets& assets,
                ScoreLines& lines);

void free_score_lines(ScoreLines& lines);

}  // namespace skimwing
