// A few thousand frames of play, run the way the main loop runs them (the
// frame's input and step_frame, draw_frame, present) with the game's own
// assets, drawn by SDL's software renderer into a surface in memory. Once
// the first game has been played, a frame allocates on the heap only when
// the text it shows changes: a new score, or the game-over line appearing.
// (Under sdl2-compat, SDL itself allocates in each frame painted apart; see
// sdl2_compat below.)
//
// Counted are this program's own operator new (replaced below) and every
// allocation of SDL, SDL_image and SDL_ttf, through SDL's allocator hooks.
// Text cannot be rasterised without allocating a surface for it, so a frame
// that allocates nothing rasterised no text either.
#include "autopilot.hpp"
#include "game/frame.hpp"
#include "game/input.hpp"
#include "offscreen.hpp"
#include "sdl_allocations.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace {

using skimwing::testing::allocations;

void* counted_or_null(std::size_t size) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* counted(std::size_t size)
{
    if (void* memory = counted_or_null(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size)
{
    return counted(size);
}
void* operator new[](std::size_t size)
{
    return counted(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
// The nothrow forms too (GoogleTest uses them): left to the library, their
// memory would come from another allocator than the one that frees it here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_or_null(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_or_null(size);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace skimwing {
namespace {

// Counting starts before main, before SDL has allocated anything.
const bool sdl_counted = testing::start_counting_sdl_allocations();

// sdl2-compat, SDL 2's interface over SDL 3 (libSDL2 on Debian testing),
// gives its releases patch numbers from 50 up, which no SDL 2 release has
// reached. It keeps some of SDL 2's state in SDL 3 properties, set anew
// while a frame painted apart is shown: the window's logical size
// ("sdl2-compat.renderer.main_view_logical_presentation") each time the
// picture becomes the render target again, and, in a window, its full-screen
// display ("sdl2-compat.window.preferred_fullscreen_display") twice as it is
// presented. SDL 3 allocates each a new entry and name and frees the old:
// allocations the game cannot avoid while it paints the picture apart.
bool sdl2_compat()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    return linked.major == 2 && linked.patch >= 50;
}

// The screens the frames are shown on: the picture's own size, painted
// straight into it, and a full-HD screen with the picture painted apart
// and scaled, as the game does there; and the game's own window, opened as
// start-up opens it, on whatever window system the test is run in
// (SKIMWING_TEST_WINDOW=1, by tests/support/in_session.sh), so that what
// SDL does to show a frame there is counted too.
struct TestScreen {
    int w;
    int h;
    bool apart;
    bool window = false;
};

void PrintTo(const TestScreen& screen, std::ostream* out)
{
    if (screen.window) {
        *out << "the game's window";
        return;
    }
    *out << screen.w << " x " << screen.h << (screen.apart ? ", painted apart" : "");
}

// The game's screen and assets as start-up makes them, from the working
// directory as the game does.
struct OnWindow {
    Game game;
    std::string error;

    OnWindow()
    {
        if (open_screen(game.screen, error)) {
            load_assets(game.screen.renderer, picture_format(game.screen), game.assets, error);
        }
    }
    ~OnWindow()
    {
        free_drawing(game);
        close_screen(game.screen);
    }
    OnWindow(const OnWindow&) = delete;
    OnWindow& operator=(const OnWindow&) = delete;
};

class SteadyFrame : public ::testing::TestWithParam<TestScreen> {
  protected:
    std::optional<testing::Offscreen> offscreen;
    std::optional<OnWindow> on_window;
    Game* game = nullptr;
    GameState state = make_start_state(2024);
    std::mt19937 presses{5};
    int over_frames = 0;
    int restarts = 0;

    // One frame of the main loop, with the input a player might give: the
    // autopilot's flaps, now and then a stray press that ends the game
    // sooner, and a press to start again a little while after a crash.
    void run_one()
    {
        const bool stray = std::bernoulli_distribution{0.03}(presses);
        over_frames = state.game_over ? over_frames + 1 : 0;
        const bool press = state.game_active ? testing::autopilot_wants_flap(state) || stray
                                             : over_frames > 30 || !state.game_over;
        restarts += press && state.game_over ? 1 : 0;
        testing::space_frame(state, press);
        if (on_window) {
            // What the window system sent, taken as the main loop takes it;
            // the game's input is the one above.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        paint_stale_bars(game->screen);
        draw_frame(game->screen.renderer, state, game->assets, game->lines);
        finish_frame(game->screen);
        present_screen(game->screen);
    }

    // What SDL allocates to show a steady frame (its bars not stale):
    // lay_picture and present_picture alone, which call nothing but SDL.
    long presenting_allocations()
    {
        const long before = allocations;
        lay_picture(game->screen.renderer, game->screen.picture, false);
        present_picture(game->screen.renderer, game->screen.picture);
        return allocations - before;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sdl_counted) << "SDL's allocator could not be counted";
        const TestScreen screen = GetParam();
        if (screen.window) {
            if (std::getenv("SKIMWING_TEST_WINDOW") == nullptr) {
                GTEST_SKIP() << "runs in a window system of its own (tests/support/in_session.sh)";
            }
            on_window.emplace();
            ASSERT_TRUE(on_window->error.empty()) << on_window->error;
            game = &on_window->game;
        } else {
            offscreen.emplace(screen.w, screen.h, SDL_PIXELFORMAT_RGB888, SKIMWING_SOURCE_DIR,
                              screen.apart ? testing::Painting::apart
                                           : testing::Painting::straight);
            ASSERT_TRUE(offscreen->ready()) << offscreen->error;
            game = &offscreen->game;
        }
    }
};

TEST_P(SteadyFrame, AllocatesOnlyWhenTheTextShownChanges)
{
    // Buffers settle once a game has shown the most a frame can hold (four
    // columns) and ended, and every column image has been on the picture
    // (SDL's software renderer allocates as it first draws an image onto
    // it): play until the start of the game after that.
    constexpr unsigned EVERY_TYPE = (1u << PIPE_TYPES) - 1;
    bool full_frame_seen = false;
    unsigned types_shown = 0;
    for (int frame = 0; frame < 50'000 && !(full_frame_seen && types_shown == EVERY_TYPE &&
                                            state.game_active && over_frames > 0);
         ++frame) {
        run_one();
        full_frame_seen = full_frame_seen || state.pipes.size() >= 4;
        for (const Pipe& pipe : state.pipes) {
            types_shown |= pipe.x < WIDTH ? 1u << pipe.type : 0u;
        }
    }
    ASSERT_TRUE(full_frame_seen && types_shown == EVERY_TYPE && state.game_active)
        << "no game showed four columns, or not every column image was shown";
    restarts = 0;

    // The one allowance: under sdl2-compat, what SDL itself allocates to show
    // a frame (see sdl2_compat), at most three properties set anew.
    const long library_allocations = sdl2_compat() ? presenting_allocations() : 0;
    EXPECT_LE(library_allocations, 6) << "sdl2-compat allocates more than three properties' "
                                         "entries and names to show a frame";

    // At least FRAMES, and on until they have held what the claim is about,
    // crashes and restarts and new scores, however well the pilot flies with
    // the settings.
    constexpr int FRAMES = 4000;
    constexpr int MOST_FRAMES = 10 * FRAMES;
    constexpr int RESTARTS = 4;
    constexpr int TEXT_CHANGES = 20;
    int text_changes = 0;
    int steady_allocating = 0;
    for (int frame = 0;
         (frame < FRAMES ||
          (frame < MOST_FRAMES && (restarts < RESTARTS || text_changes < TEXT_CHANGES))) &&
         steady_allocating < 5;
         ++frame) {
        const int score_before = state.score;
        const bool over_before = state.game_over;
        const long before = allocations;
        run_one();
        const long made = allocations - before;  // before the message below allocates
        const bool text_changed = state.score != score_before || (state.game_over && !over_before);
        text_changes += text_changed ? 1 : 0;
        if (made != library_allocations && !text_changed) {
            ++steady_allocating;
            ADD_FAILURE() << "frame " << frame << " allocates " << made << " times ("
                          << library_allocations << " in SDL itself); score " << state.score
                          << ", phase "
                          << (state.game_active ? "playing"
                              : state.game_over ? "over"
                                                : "idle");
        }
    }
    EXPECT_EQ(steady_allocating, 0);
    EXPECT_GE(restarts, RESTARTS) << "too few games to see crashes and restarts";
    EXPECT_GE(text_changes, TEXT_CHANGES) << "too few new scores to see text being made";
}

// The count sees what it must: a new score's text allocates.
TEST_P(SteadyFrame, TheCountSeesTextBeingMade)
{
    draw_frame(game->screen.renderer, state, game->assets, game->lines);
    const long before = allocations;
    state.score = 1;
    draw_frame(game->screen.renderer, state, game->assets, game->lines);
    EXPECT_GT(allocations, before);
}

INSTANTIATE_TEST_SUITE_P(Screens, SteadyFrame,
                         ::testing::Values(TestScreen{WIDTH, HEIGHT, false},
                                           TestScreen{1920, 1080, true},
                                           TestScreen{0, 0, false, true}),
                         [](const ::testing::TestParamInfo<TestScreen>& screen) {
                             return screen.param.window ? std::string("window")
                                                        : std::to_string(screen.param.w) + "x" +
                                                              std::to_string(screen.param.h);
                         });

}  // namespace
}  // namespace skimwing
