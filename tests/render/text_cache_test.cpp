// The text lines are made once per score, and a steady frame allocates
// nothing.
#include "picture.hpp"
#include "sdl_allocations.hpp"

namespace skimwing::testing {
namespace {

using TextCache = Picture;

TEST_F(TextCache, LinesAreRemadeOnlyWhenTheScoreChanges)
{
    GameState state = scene(Phase::playing, {}, 450, 5);
    draw(state);
    EXPECT_EQ(lines.game_over_line.texture, nullptr) << "made only when a game is over";
    SDL_Texture* const score_5 = lines.score_line.texture;
    ASSERT_NE(score_5, nullptr);
    draw(state);
    EXPECT_EQ(lines.score_line.texture, score_5);

    state.game_over = true;
    state.game_active = false;
    draw(state);
    SDL_Texture* const over_5 = lines.game_over_line.texture;
    ASSERT_NE(over_5, nullptr);
    draw(state);
    EXPECT_EQ(lines.score_line.texture, score_5);
    EXPECT_EQ(lines.game_over_line.texture, over_5);

    state.score = 6;
    draw(state);
    EXPECT_NE(lines.score_line.texture, score_5);
    EXPECT_NE(lines.game_over_line.texture, over_5);
    EXPECT_EQ(lines.score_line.score, 6);
    EXPECT_EQ(lines.game_over_line.score, 6);
}

TEST_F(TextCache, ALineThatCannotBeMadeIsLeftOut)
{
    TTF_Font* const font = assets.font;
    assets.font = nullptr;  // the text renderer refuses every line
    draw(scene(Phase::over, {}, 450, 3));
    assets.font = font;
    EXPECT_EQ(lines.score_line.texture, nullptr);
    EXPECT_EQ(lines.game_over_line.texture, nullptr);
    EXPECT_TRUE(filled({0, 0, WIDTH, 400}, SKY)) << "the rest of the frame is drawn";

    draw(scene(Phase::over, {}, 450, 3));
    EXPECT_NE(lines.score_line.texture, nullptr) << "tried again next frame";
}

TEST_F(TextCache, ASteadyFrameAllocatesNothing)
{
    const GameState state = scene(
        Phase::over, {{300, 100, 0, false}, {600, 250, 1, false}, {900, 300, 2, false}}, -20.5, 17);
    draw(state, true);  // makes the text lines and lets the renderer settle
    draw(state, true);

    ASSERT_TRUE(start_counting_sdl_allocations()) << SDL_GetError();
    const long before = allocations;
    for (int frame = 0; frame < 10; ++frame) {
        draw(state, true);
    }
    const long steady = allocations - before;

    GameState scored = state;
    scored.score = 18;
    draw(scored, true);
    stop_counting_sdl_allocations();
    EXPECT_EQ(steady, 0);
    EXPECT_GT(allocations - before, steady)
        << "a new score makes new lines, which the count must see";
}

}  // namespace
}  // namespace skimwing::testing
