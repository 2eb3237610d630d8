// The test seam in the page: what the browser test reads of the running
// game, through functions its script calls, and the renderer it asks for
// in the page's address.
#include "test_seam.hpp"

#include "animation_frames.hpp"
#include "game_frame.hpp"
#include "test_phase.hpp"

#include <emscripten.h>

#include <array>

namespace skimwing {

namespace {

// Enough for a minute of game frames.
constexpr int KEPT_FRAMES = 4096;

struct Record {
    int game_frames = 0;
    std::array<double, KEPT_FRAMES> frame_times{};  // by game frame number, a ring
    TestPhase phase = TestPhase::idle;
    int score = 0;
    int game_started_at = 0;  // the game frame in which the last game began
    int game_ended_at = 0;    // the game frame in which it ended
    int first_column_x = -1;  // -1 with no column
    int renderer = 0;         // the RendererPath start-up took
};

Record record;

// 1 for ?renderer=software, 2 for ?renderer=webgl, else 0. The body is
// JavaScript, which clang-format would take for C++ and break (=== into
// == =).
// clang-format off
EM_JS(int, renderer_in_address, (), {
    const asked = new URLSearchParams(location.search).get("renderer");
    return asked === "software" ? 1 : asked === "webgl" ? 2 : 0;
});
// 1 for &backing=full.
EM_JS(int, full_backing_in_address, (), {
    return new URLSearchParams(location.search).get("backing") === "full" ? 1 : 0;
});
// clang-format on

}  // namespace

void start_test_seam() {}

void note_game_frame(const Game& game, double timestamp_ms)
{
    const GameState& state = game.state;
    record.renderer = static_cast<int>(game.screen.renderer_path);
    ++record.game_frames;
    record.frame_times[static_cast<std::size_t>(record.game_frames % KEPT_FRAMES)] = timestamp_ms;
    const TestPhase phase = test_phase(state);
    if (phase == TestPhase::playing && record.phase != TestPhase::playing) {
        record.game_started_at = record.game_frames;
    }
    if (phase == TestPhase::over && record.phase != TestPhase::over) {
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

bool test_keeps_full_backing()
{
    static const bool full = full_backing_in_address() != 0;
    return full;
}

const char* test_device_folder()
{
    return "/dev";
}

bool test_scales_in_window()
{
    return false;
}

}  // namespace skimwing

using skimwing::record;

extern "C" {

EMSCRIPTEN_KEEPALIVE int skimwing_test_animation_frames()
{
    return skimwing::animation_frames_run();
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
    return static_cast<int>(record.phase);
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
