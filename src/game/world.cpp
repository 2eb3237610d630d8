#include "world.hpp"

#include <cmath>

namespace skimwing {

namespace {

// More columns than are ever alive at once (four), so the list never
// reallocates during play.
constexpr std::size_t PIPE_CAPACITY = 8;

int uniform(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>{low, high}(random);
}

}  // namespace

int bird_row(double bird_y)
{
    return static_cast<int>(std::floor(bird_y));
}

Rect pipe_up_hitbox(const Pipe& pipe)
{
    return {pipe.x, pipe.y - PIPE_HEIGHT, PIPE_WIDTH, PIPE_HEIGHT};
}

Rect pipe_down_hitbox(const Pipe& pipe)
{
    return {pipe.x, pipe.y + PIPE_GAP, PIPE_WIDTH, PIPE_HEIGHT};
}

Pipe generate_pipe(Random& random, int width)
{
    const int pipe_height = uniform(random, PIPE_Y_MIN, PIPE_Y_MAX);
    const int pipe_type = uniform(random, 0, PIPE_TYPES - 1);
    return {width + HORIZONTAL_PIPE_SPACING, pipe_height, pipe_type, false};
}

void reset_game(GameState& state)
{
    state.bird_y = HEIGHT / 2;
    state.bird_velocity = 0;
    state.bird_hitbox = {bird_x, bird_row(state.bird_y), BIRD_SIZE, BIRD_SIZE};
    state.pipes.clear();
    state.pipes.push_back(generate_pipe(state.random));
    state.score = 0;
    state.game_over = false;
    state.game_active = false;
}

GameState make_start_state(std::uint64_t seed)
{
    GameState state;
    state.random.seed(seed);
    state.pipes.reserve(PIPE_CAPACITY);
    state.pipes.push_back(generate_pipe(state.random));
    return state;
}

std::uint64_t unpredictable_seed()
{
    std::random_device entropy;
    return (std::uint64_t{entropy()} << 32) ^ entropy();
}

}  // namespace skimwing
