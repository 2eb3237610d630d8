#include "web_test_hooks.hpp"

#include "game_frame.hpp"

#include <emscripten.h>

#include <array>

namespace skimwing {

namespace {

enum Phase { IDLE = 0, PLAYING = 1, OVER = 2 };

// Enough for a minute of game frames.
constexpr int KEPT_FRAMES = 4096;

struct Record {
    int animation_frames = 0;
    int game_frames = 0;
    std::array<double, KEPT_FRAMES> frame_times{};  // by game frame number, a ring
    Phase phase = IDLE;
    int score = 0;
    int game_started_at = 0;  // the game frame in which the last game began
    int game_ended_at = 0;    // the game frame in which it ended
    int first_column_x = -1;  // -1 with no column
    int renderer = 0;         // the RendererPath start-up took
};

Record record;

Phase phase_of(const GameState& state)
{
    if (state.game_over) {
        return OVER;
    }
    return state.game_active ? PLAYING : IDLE;
}

// 1 for ?renderer=software, 2 for ?renderer=webgl, else 0. The body is
// JavaScript, which clang-format would take for C++ and break (=== into
// == =).
// clang-format off
EM_JS(int, renderer_in_address, (), {
    const asked = new URLSearchParams(location.search).get("renderer");
    return asked === "software" ? 1 : asked === "webgl" ? 2 : 0;
});
// clang-format on

}  // namespace

void note_animation_frame()
{
    ++record.animation_frames;
}

void note_game_frame(void* game, double timestamp_ms)
{
    const Game& running = *static_cast<const Game*>(game);
    const GameState& state = running.state;
    record.renderer = static_cast<int>(running.screen.renderer_path);
    ++record.game_frames;
    record.frame_times[static_cast<std::size_t>(record.game_frames % KEPT_FRAMES)] = timestamp_ms;
    const Phase phase = phase_of(state);
    if (phase == PLAYING && record.phase != PLAYING) {
        record.game_started_at = record.game_frames;
    }
    if (phase == OVER && record.phase != OVER) {
        record.game_ended_at = record.game_frames;
    }
    record.phase = phase;
    record.score = state.score;
    record.first_column_x = state.pipes.empty() ? -1 : state.pipes.front().x;
}

bool test_asks_for_renderer(GraphicsVerdict& verdict)
{
    switch (renderer_in_address()) {
    case 1:
        verdict = GraphicsVerdict::no_acceleration;
        return true;
    case 2:
        verdict = GraphicsVerdict::real_gpu;
        return true;
    default:
        return false;
    }
}

}  // namespace skimwing

using skimwing::record;

extern "C" {

EMSCRIPTEN_KEEPALIVE int skimwing_test_animation_frames()
{
    return record.animation_frames;
}
EMSCRIPTEN_KEEPALIVE int skimwing_test_game_frames()
{
    return record.game_frames;
}
// The timestamp of game frame `n` (counted from 1), among the last KEPT_FRAMES.
EMSCRIPTEN_KEEPALIVE double skimwing_test_game_frame_time(int n)
{
    return record.frame_times[static_cast<std::size_t>(n % skimwing::KEPT_FRAMES)];
}
EMSCRIPTEN_KEEPALIVE int skimwing_test_phase()
{
    return record.phase;
}
EMSCRIPTEN_KEEPALIVE int skimwing_test_score()
{
    return record.score;
}
EMSCRIPTEN_KEEPALIVE int skimwing_test_game_started_at()
{
    return record.game_started_at;
}
EMSCRIPTEN_KEEPALIVE int skimwing_test_game_ended_at()
{
    return record.game_ended_at;
}
EMSCRIPTEN_KEEPALIVE int skimwing_test_first_column_x()
{
    return record.first_column_x;
}
// 1 accelerated (WebGL), 2 or 3 SDL's software renderer, as RendererPath.
EMSCRIPTEN_KEEPALIVE int skimwing_test_renderer()
{
    return record.renderer;
}
}
