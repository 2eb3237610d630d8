// Painting one frame of the game: background, columns, bird and the two
// text lines, plus the collision outlines when the debug switch is on.
#pragma once

#include "assets.hpp"
#include "game/world.hpp"

#include <SDL.h>

namespace skimwing {

// One line of text as a texture, with the score it shows.
struct TextLine {
    int score = -1;  // -1 while no texture is made
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};

// The text lines' textures, kept from frame to frame and re-made only when
// the score changes, so a steady frame rasterises no text and allocates
// nothing. The main loop owns it next to the assets and frees it at exit.
struct ScoreLines {
    TextLine score_line;      // "Score: N", every phase
    TextLine game_over_line;  // "Game Over - Score: N", made on the first over frame
};

// Paints the whole picture of the world into `screen`, from scratch, in
// this order: white, background, columns, the collision outlines if
// show_hitboxes is on, bird, the game-over line in the over phase, the
// score line. Called by the main loop once per frame, after update_frame
// and before presenting. Reads the state and the assets and changes
// neither; only the text cache in `lines` is renewed when the score changes. It cannot
// fail: a text line whose texture cannot be made is left out of the frame.
void draw_frame(SDL_Renderer* screen, const GameState& state, const Assets& assets,
                ScoreLines& lines);

void free_score_lines(ScoreLines& lines);

}  // namespace skimwing
