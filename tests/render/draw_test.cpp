// What draw_frame paints, read back from an offscreen picture.
#include "picture.hpp"

#include <cstring>
#include <memory>
#include <string>

namespace skimwing::testing {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

int area(SDL_Rect rect)
{
    const SDL_Rect whole{0, 0, WIDTH, HEIGHT};
    SDL_Rect seen;
    return SDL_IntersectRect(&rect, &whole, &seen) ? seen.w * seen.h : 0;
}

using DrawFrame = Picture;

TEST_F(DrawFrame, BackgroundLiesUnscaledAtTheTopLeftOverWhite)
{
    draw(scene(Phase::idle));
    EXPECT_TRUE(filled(HOLE, WHITE_RGB));
    EXPECT_EQ(count_of(WHITE_RGB), area(HOLE)) << "white only where the background is transparent";
    EXPECT_EQ(at(0, 0), SKY);
    EXPECT_EQ(at(WIDTH - 1, HEIGHT - 1), SKY);

    // A background smaller than the picture keeps its own size.
    SDL_DestroyTexture(assets.background);
    assets.background = make_image(screen, 400, 200, SKY, {});
    draw(scene(Phase::idle, {}, 100));
    EXPECT_TRUE(filled({400, 0, 600, 550}, WHITE_RGB));
    EXPECT_TRUE(filled({0, 200, 400, 350}, WHITE_RGB));
    const SDL_Rect sky = box_of(SKY);
    EXPECT_EQ(sky.x, 0);
    EXPECT_EQ(sky.y, 0);
    EXPECT_EQ(sky.w, 400);
    EXPECT_EQ(sky.h, 200);
}

TEST_F(DrawFrame, ColumnImagesLandOnTheirBlocksTheSameWayUp)
{
    struct Case {
        const char* what;
        Pipe pipe;
        // What can be seen of each block: the upper block's image ends in
        // its band just above the opening; the lower block's band lies
        // below the picture.
        SDL_Rect upper_body, upper_band, lower_body;
    };
    const Case cases[] = {
        {"high opening",
         {420, 100, 0, false},
         {420, 0, 100, 96},
         {420, 96, 100, 4},
         {420, 300, 100, 250}},
        {"low opening",
         {700, 300, 1, false},
         {700, 0, 100, 296},
         {700, 296, 100, 4},
         {700, 500, 100, 50}},
        {"a 10-px strip at the right edge",
         {990, 50, 2, false},
         {990, 0, 10, 46},
         {990, 46, 10, 4},
         {990, 250, 10, 300}},
    };
    std::vector<Pipe> pipes;
    for (const Case& c : cases) {
        pipes.push_back(c.pipe);
    }
    draw(scene(Phase::playing, pipes));

    int band_area = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb body = PIPE_COLOURS[c.pipe.type];
        EXPECT_TRUE(filled(c.upper_body, body));
        EXPECT_TRUE(filled(c.upper_band, BAND));
        EXPECT_TRUE(filled(c.lower_body, body));
        EXPECT_EQ(count_of(body), area(c.upper_body) + area(c.lower_body));
        band_area += area(c.upper_band);
    }
    EXPECT_EQ(count_of(BAND), band_area);
    const SDL_Rect strip = box_of(PIPE_COLOURS[2]);
    EXPECT_EQ(strip.x, 990);
    EXPECT_EQ(strip.w, 10);
}

TEST_F(DrawFrame, BirdAtItsPixelRowClippedByTheEdges)
{
    struct Case {
        Phase phase;
        double bird_y;
        SDL_Rect seen;  // what shows of the bird's square
        bool under_score_line;
    };
    const Case cases[] = {
        {Phase::idle, 275, {100, 275, 50, 50}, false},
        {Phase::playing, 275.7, {100, 275, 50, 50}, false},
        {Phase::playing, 274.2, {100, 274, 50, 50}, false},
        {Phase::over, -10.5, {100, 0, 50, 39}, true},
        {Phase::over, 530.25, {100, 530, 50, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bird_y);
        draw(scene(c.phase, {}, c.bird_y));
        const SDL_Rect box = box_of(BIRD);
        EXPECT_EQ(box.x, c.seen.x);
        EXPECT_EQ(box.y, c.seen.y);
        EXPECT_EQ(box.w, c.seen.w);
        EXPECT_EQ(box.h, c.seen.h);
        if (!c.under_score_line) {
            const SDL_Rect notch{bird_x, bird_row(c.bird_y), BIRD_NOTCH.w, BIRD_NOTCH.h};
            EXPECT_EQ(count_of(BIRD), area(c.seen) - area(notch));
        }
    }
}

TEST_F(DrawFrame, OutlinesOnlyWithTheSwitchOverTheColumnsUnderTheBird)
{
    const GameState state = scene(Phase::playing, {{500, 150, 1, false}}, 275);

    draw(state, false);
    EXPECT_EQ(count_of(RED_RGB), 0);

    draw(state, true);
    // The blocks are {500, -220, 100, 370} and {500, 350, 100, 370}.
    EXPECT_TRUE(filled({500, 0, 2, 150}, RED_RGB));
    EXPECT_TRUE(filled({598, 0, 2, 150}, RED_RGB));
    EXPECT_TRUE(filled({500, 148, 100, 2}, RED_RGB));
    EXPECT_TRUE(filled({500, 350, 100, 2}, RED_RGB));
    EXPECT_TRUE(filled({500, 350, 2, 200}, RED_RGB));
    EXPECT_TRUE(filled({598, 350, 2, 200}, RED_RGB));
    EXPECT_TRUE(filled({502, 0, 96, 146}, PIPE_COLOURS[1])) << "an outline, not a fill";
    EXPECT_TRUE(filled({502, 352, 96, 198}, PIPE_COLOURS[1]));
    // The bird's outline shows only through its transparent corner.
    EXPECT_TRUE(filled({100, 275, 10, 2}, RED_RGB));
    EXPECT_TRUE(filled({100, 275, 2, 10}, RED_RGB));
    EXPECT_EQ(at(105, 280), SKY);
    EXPECT_TRUE(filled({148, 275, 2, 50}, BIRD));
    EXPECT_TRUE(filled({100, 323, 50, 2}, BIRD));
}

TEST_F(DrawFrame, FollowsTheBuildsOutlineSwitch)
{
    const GameState state = scene(Phase::playing, {{500, 150, 1, false}}, 275);
    draw_frame(screen, state, assets, lines);
    SDL_RenderFlush(screen);
    const Surface by_frame(SDL_DuplicateSurface(surface), SDL_FreeSurface);
    ASSERT_NE(by_frame, nullptr);
    const auto same_picture = [&] {
        return std::memcmp(by_frame->pixels, surface->pixels,
                           static_cast<std::size_t>(surface->pitch) * HEIGHT) == 0;
    };
    draw(state, show_hitboxes);
    EXPECT_TRUE(same_picture());
    draw(state, !show_hitboxes);
    EXPECT_FALSE(same_picture());
}

TEST_F(DrawFrame, GameOverLineCentredOnThePicture)
{
    draw(scene(Phase::over, {}, 450, 12));
    const Surface line(reference_text("Game Over - Score: 12", GAME_OVER_RGB), SDL_FreeSurface);
    ASSERT_NE(line, nullptr) << TTF_GetError();
    ASSERT_LT(line->w, WIDTH);

    // Wherever the line is rounded to, it matches the renderer's own line
    // at one place near the centre.
    int best = 256, best_x = 0, best_y = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = WIDTH / 2 - line->w / 2 + dx;
            const int y = HEIGHT / 2 - line->h / 2 + dy;
            const int mismatch = text_mismatch(line.get(), x, y, SKY);
            if (mismatch < best) {
                best = mismatch;
                best_x = x;
                best_y = y;
            }
        }
    }
    EXPECT_LE(best, 3);
    EXPECT_NEAR(best_x + line->w / 2.0, 500, 1.0);
    EXPECT_NEAR(best_y + line->h / 2.0, 275, 1.0);
}

TEST_F(DrawFrame, NoGameOverLineOutsideTheOverPhase)
{
    const SDL_Rect middle{150, 120, 850, 290};  // clear of the bird and the score line
    for (Phase phase : {Phase::idle, Phase::playing}) {
        SCOPED_TRACE(static_cast<int>(phase));
        draw(scene(phase, {}, 275, 12));
        EXPECT_TRUE(filled(middle, SKY));
    }
    draw(scene(Phase::over, {}, 275, 12));
    EXPECT_FALSE(filled(middle, SKY));
}

TEST_F(DrawFrame, ScoreLineAtTheTopLeftShowsTheScore)
{
    struct Case {
        Phase phase;
        int score;
        int other_score;  // a line with this score must not match
    };
    const Case cases[] = {
        {Phase::idle, 0, 12},
        {Phase::playing, 12, 0},
        {Phase::playing, 345, 346},
        {Phase::over, 12, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        draw(scene(c.phase, {}, 450, c.score));
        const std::string text = "Score: " + std::to_string(c.score);
        const std::string other = "Score: " + std::to_string(c.other_score);
        const Surface line(reference_text(text.c_str(), SCORE_RGB), SDL_FreeSurface);
        const Surface wrong(reference_text(other.c_str(), SCORE_RGB), SDL_FreeSurface);
        ASSERT_NE(line, nullptr) << TTF_GetError();
        ASSERT_NE(wrong, nullptr) << TTF_GetError();
        EXPECT_LE(text_mismatch(line.get(), 10, 10, SKY), 3);
        EXPECT_GT(text_mismatch(line.get(), 11, 10, SKY), 100) << "one pixel off must show";
        EXPECT_GT(text_mismatch(wrong.get(), 10, 10, SKY), 100);
    }
}

}  // namespace
}  // namespace skimwing::testing
