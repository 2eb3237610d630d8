// The test seam on the desktops, Linux and Windows alike (C stdio only):
// the state file, and the renderer probe's answers, from the environment.
#include "test_seam.hpp"

#include "game_frame.hpp"
#include "test_phase.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace skimwing {

namespace {

// Wide enough for every field at its widest: the line never shrinks, so a
// rewrite in place leaves nothing of the line before behind it.
constexpr int STATE_LINE_WIDTH = 120;

struct Seam {
    std::FILE* state_file = nullptr;
    const char* device_folder = "/dev";
    bool renderer_given = false;
    GraphicsVerdict renderer = GraphicsVerdict::no_acceleration;
    bool scales_in_window = false;
    long frames = 0;
    long flaps = 0;
    bool was_playing = false;
    double bird_velocity = 0;
    std::array<char, STATE_LINE_WIDTH + 2> line{};
};

Seam seam;

const char* phase_name(const GameState& state)
{
    constexpr const char* NAMES[] = {"idle", "playing", "over"};
    return NAMES[static_cast<int>(test_phase(state))];
}

// Gravity alone only ever adds to the bird's speed; a flap sets it to
// -JUMP_HEIGHT before this frame's gravity, which is less than any speed
// a frame can end with plus gravity. A game's first playing frame holds
// the flap that started it.
bool flapped(const GameState& state)
{
    if (!state.game_active) {
        return false;
    }
    return !seam.was_playing || state.bird_velocity < seam.bird_velocity + GRAVITY / 2;
}

}  // namespace

void start_test_seam()
{
    if (seam.state_file != nullptr) {
        std::fclose(seam.state_file);
    }
    seam = Seam{};
    const char* folder = std::getenv("SKIMWING_TEST_DEVICE_FOLDER");
    if (folder != nullptr && *folder != '\0') {
        seam.device_folder = folder;
    }
    if (const char* renderer = std::getenv("SKIMWING_TEST_RENDERER")) {
        constexpr std::array<std::pair<const char*, GraphicsVerdict>, 3> ANSWERS{{
            {"gpu", GraphicsVerdict::real_gpu},
            {"software", GraphicsVerdict::software_gl},
            {"none", GraphicsVerdict::no_acceleration},
        }};
        for (const auto& [name, verdict] : ANSWERS) {
            if (std::strcmp(renderer, name) == 0) {
                seam.renderer_given = true;
                seam.renderer = verdict;
            }
        }
    }
    const char* scaling = std::getenv("SKIMWING_TEST_SCALING");
    seam.scales_in_window = scaling != nullptr && std::strcmp(scaling, "window") == 0;
    const char* path = std::getenv("SKIMWING_TEST_STATE");
    if (path != nullptr && *path != '\0') {
        seam.state_file = std::fopen(path, "wb");
        if (seam.state_file != nullptr) {
            // Unbuffered: each line goes to the file in one write of its own.
            std::setvbuf(seam.state_file, nullptr, _IONBF, 0);
        }
    }
}

void note_game_frame(const Game& game, double)
{
    const GameState& state = game.state;
    ++seam.frames;
    if (flapped(state)) {
        ++seam.flaps;
    }
    seam.was_playing = state.game_active;
    seam.bird_velocity = state.bird_velocity;
    if (seam.state_file == nullptr) {
        return;
    }
    const int length = std::snprintf(
        seam.line.data(), seam.line.size(), "frame=%ld phase=%s score=%d bird_row=%d flaps=%ld",
        seam.frames, phase_name(state), state.score, bird_row(state.bird_y), seam.flaps);
    if (length < 0 || length > STATE_LINE_WIDTH) {
        return;
    }
    std::memset(seam.line.data() + length, ' ',
                static_cast<std::size_t>(STATE_LINE_WIDTH - length));
    seam.line[STATE_LINE_WIDTH] = '\n';
    std::rewind(seam.state_file);
    std::fwrite(seam.line.data(), 1, STATE_LINE_WIDTH + 1, seam.state_file);
}

bool test_asks_for_renderer(GraphicsVerdict& verdict)
{
    if (seam.renderer_given) {
        verdict = seam.renderer;
    }
    return seam.renderer_given;
}

const char* test_device_folder()
{
    return seam.device_folder;
}

bool test_scales_in_window()
{
    return seam.scales_in_window;
}

}  // namespace skimwing
