// Skimwing's entry point. The window, the loop and the drawing come next;
// for now the program builds the start-up world and ends.
#include "game/world.hpp"

int main()
{
    const skimwing::GameState state = skimwing::make_start_state(skimwing::unpredictable_seed());
    return state.running ? 0 : 1;
}
