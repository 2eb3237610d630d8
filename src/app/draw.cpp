#include "draw.hpp"
#include "draw_scene.hpp"

#include "game/settings.hpp"

#include <SDL_ttf.h>

#include <cstdio>
#include <string>

namespace skimwing {

namespace {

constexpr SDL_Color GAME_OVER_COLOUR{150, 75, 0, 255};
constexpr SDL_Color SCORE_COLOUR{0, 0, 0, 255};
constexpr int SCORE_LINE_LEFT = 10;
constexpr int SCORE_LINE_TOP = 10;
constexpr int OUTLINE_THICKNESS = 2;

// An image at its own size, its top-left corner at (x, y); SDL clips what
// falls outside the picture.
void draw_image(SDL_Renderer* screen, SDL_Texture* image, int x, int y)
{
    SDL_Rect place{x, y, 0, 0};
    if (SDL_QueryTexture(image, nullptr, nullptr, &place.w, &place.h) == 0) {
        SDL_RenderCopy(screen, image, nullptr, &place);
    }
}

// A RED outline lying just inside the rectangle's edges.
void outline(SDL_Renderer* screen, const Rect& box)
{
    const int t = OUTLINE_THICKNESS;
    const SDL_Rect sides[] = {
        {box.x, box.y, box.w, t},
        {box.x, box.y + box.h - t, box.w, t},
        {box.x, box.y, t, box.h},
        {box.x + box.w - t, box.y, t, box.h},
    };
    SDL_RenderFillRects(screen, sides, 4);
}

void free_text_line(TextLine& line)
{
    if (line.texture != nullptr) {
        SDL_DestroyTexture(line.texture);
    }
    line = TextLine{};
}

// Renders `words` and the score again unless the line already shows this
// score. A line that cannot be made stays empty and is tried again next
// frame.
void render_line_if_changed(SDL_Renderer* screen, const Assets& assets, TextLine& line,
                            const char* words, int score, SDL_Color colour)
{
    if (line.texture != nullptr && line.score == score) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s%d", words, score);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(assets.font, text, colour);
    SDL_Texture* texture = nullptr;
    std::string reason;
    if (surface != nullptr) {
        texture = texture_for_picture(screen, surface, assets.picture, reason);
    }
    free_text_line(line);
    if (texture != nullptr) {
        line = {score, texture, surface->w, surface->h};
    }
    SDL_FreeSurface(surface);
}

void draw_line(SDL_Renderer* screen, const TextLine& line, int x, int y)
{
    if (line.texture != nullptr) {
        const SDL_Rect place{x, y, line.w, line.h};
        SDL_RenderCopy(screen, line.texture, nullptr, &place);
    }
}

}  // namespace

void draw_scene(SDL_Renderer* screen, const GameState& state, const Assets& assets,
                ScoreLines& lines, bool outline_hitboxes)
{
    // The picture's own white, over all of it (the bars beside it are the
    // screen's: paint_bars), unless a background without transparency
    // covers it all anyway: on the software renderer, painting it costs as
    // much as copying the background.
    SDL_SetRenderDrawBlendMode(screen, SDL_BLENDMODE_NONE);
    if (!assets.background_covers) {
        SDL_SetRenderDrawColor(screen, WHITE.r, WHITE.g, WHITE.b, 255);
        const SDL_Rect picture{0, 0, WIDTH, HEIGHT};
        SDL_RenderFillRect(screen, &picture);
    }

    draw_image(screen, assets.background, 0, 0);

    // Both blocks of a column show the same image the same way up, placed
    // on the rectangles the collisions use.
    for (const Pipe& pipe : state.pipes) {
        SDL_Texture* sprite = assets.pipe_sprites[static_cast<std::size_t>(pipe.type)];
        const Rect up = pipe_up_hitbox(pipe);
        const Rect down = pipe_down_hitbox(pipe);
        draw_image(screen, sprite, up.x, up.y);
        draw_image(screen, sprite, down.x, down.y);
    }

    if (outline_hitboxes) {
        SDL_SetRenderDrawColor(screen, RED.r, RED.g, RED.b, 255);
        outline(screen, state.bird_hitbox);
        for (const Pipe& pipe : state.pipes) {
            outline(screen, pipe_up_hitbox(pipe));
            outline(screen, pipe_down_hitbox(pipe));
        }
    }

    draw_image(screen, assets.bird, bird_x, bird_row(state.bird_y));

    if (state.game_over) {
        TextLine& line = lines.game_over_line;
        render_line_if_changed(screen, assets, line, "Game Over - Score: ", state.score,
                               GAME_OVER_COLOUR);
        draw_line(screen, line, WIDTH / 2 - line.w / 2, HEIGHT / 2 - line.h / 2);
    }

    render_line_if_changed(screen, assets, lines.score_line, "Score: ", state.score, SCORE_COLOUR);
    draw_line(screen, lines.score_line, SCORE_LINE_LEFT, SCORE_LINE_TOP);
}

void draw_frame(SDL_Renderer* screen, const GameState& state, const Assets& assets,
                ScoreLines& lines)
{
    draw_scene(screen, state, assets, lines, show_hitboxes);
}

void free_score_lines(ScoreLines& lines)
{
    free_text_line(lines.score_line);
    free_text_line(lines.game_over_line);
}

}  // namespace skimwing
