// Loaded into the game with LD_PRELOAD by the window tests, so that they can
// follow the bird without the game printing anything: every copy of a
// BIRD_SIZE x BIRD_SIZE image, which only the bird is, appends the row it
// is drawn at, one line a frame, to the file named by SKIMWING_BIRD_ROWS.
// A flap shows as the bird's step upward growing at once, where gravity
// alone shrinks it a little each frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int BIRD_SIZE = 50;

using Copy = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);

int rows_file()
{
    static const int file = [] {
        const char* path = std::getenv("SKIMWING_BIRD_ROWS");
        return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }();
    return file;
}

}  // namespace

extern "C" int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                              const SDL_Rect* place)
{
    static const auto real_copy = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "SDL_RenderCopy"));
    if (place != nullptr && place->w == BIRD_SIZE && place->h == BIRD_SIZE && rows_file() >= 0) {
        char line[16];
        const int length = std::snprintf(line, sizeof line, "%d\n", place->y);
        [[maybe_unused]] const ssize_t written =
            write(rows_file(), line, static_cast<size_t>(length));
    }
    return real_copy(renderer, texture, source, place);
}
