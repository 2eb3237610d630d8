#include "draw.hpp"

namespace skimwing {

void draw_frame(SDL_Renderer* screen, const GameState&, const Assets&, ScoreLines&)
{
    SDL_SetRenderDrawColor(screen, WHITE.r, WHITE.g, WHITE.b, 255);
    SDL_RenderClear(screen);
}

void free_score_lines(ScoreLines& lines)
{
    if (lines.score_line != nullptr) {
        SDL_DestroyTexture(lines.score_line);
    }
    if (lines.game_over_line != nullptr) {
        SDL_DestroyTexture(lines.game_over_line);
    }
    lines = ScoreLines{};
}

}  // namespace skimwing
