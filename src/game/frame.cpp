#include "frame.hpp"

#include <cstddef>

namespace skimwing {

namespace {

// A new column follows once the newest one has come this far in.
constexpr int SPAWN_THRESHOLD = WIDTH - 3 * PIPE_WIDTH;
// A column whose left edge reaches this is wholly off the left edge.
constexpr int CULL_LIMIT = -PIPE_WIDTH;

void end_game(GameState& state)
{
    state.game_over = true;
    state.game_active = false;
}

}  // namespace

void update_frame(GameState& state)
{
    if (state.game_over || !state.game_active) {
        return;
    }

    state.bird_y += state.bird_velocity;
    state.bird_velocity += GRAVITY;
    state.bird_hitbox = {bird_x, bird_row(state.bird_y), BIRD_SIZE, BIRD_SIZE};

    // The spawn test sees the newest column before this frame's scroll.
    if (!state.pipes.empty() && state.pipes.back().x < SPAWN_THRESHOLD) {
        state.pipes.push_back(generate_pipe(state.random, state.pipes.back().x));
    }
    for (Pipe& pipe : state.pipes) {
        pipe.x -= PIPE_SCROLL_SPEED;
    }
    std::erase_if(state.pipes, [](const Pipe& pipe) { return pipe.x <= CULL_LIMIT; });

    for (const Pipe& pipe : state.pipes) {
        if (overlaps(state.bird_hitbox, pipe_up_hitbox(pipe)) ||
            overlaps(state.bird_hitbox, pipe_down_hitbox(pipe))) {
            end_game(state);
        }
    }
    // The real top edge decides; the bird may sink until its top passes HEIGHT.
    if (state.bird_y < 0 || state.bird_y > HEIGHT) {
        end_game(state);
    }

    // Scoring runs even in the frame of a crash, so a last column passed counts.
    if (!state.pipes.empty()) {
        Pipe& oldest = state.pipes.front();
        if (bird_x > oldest.x + PIPE_WIDTH && !oldest.passed) {
            state.score += 1;
            oldest.passed = true;
        }
    }
}

}  // namespace skimwing
