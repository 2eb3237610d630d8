// skimwing-art-check: checks the pictures that skimwing-art wrote into
// FOLDER against what the game relies on (sizes, opaque obstacles, a bird
// that fills its hitbox, transparent icon corners) and, given REFERENCE, that
// they match those pixel for pixel, so committed assets can't go stale.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// opaque: fills its rectangle; bird: round, with clear corners, filling its
// hitbox square; icon: on a transparent background.
enum class Kind { opaque, bird, icon };

struct Expected {
    std::string name;
    int size_w;
    int size_h;
    Kind kind;
};

int failures = 0;

void report(const std::string& name, const std::string& problem)
{
    std::fprintf(stderr, "skimwing-art-check: %s: %s\n", name.c_str(), problem.c_str());
    ++failures;
}

// Loads a PNG as 8-bit RGBA, or returns null after reporting why.
SDL_Surface* load_rgba(const std::string& path, const std::string& name)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        report(name, std::string("cannot load: ") + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr)
        report(name, std::string("cannot convert: ") + SDL_GetError());
    return rgba;
}

Uint8 alpha_at(const SDL_Surface* s, int x, int y)
{
    return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

void check_shape(const SDL_Surface* s, const Expected& e)
{
    int opaque = 0;
    int min_x = s->w, min_y = s->h, max_x = -1, max_y = -1;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (alpha_at(s, x, y) != 255)
                continue;
            ++opaque;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    }
    if (e.kind == Kind::opaque) {
        if (opaque != s->w * s->h)
            report(e.name, std::to_string(s->w * s->h - opaque) + " pixels are not fully opaque");
        return;
    }
    if (opaque == 0) {
        report(e.name, "no pixel is opaque");
        return;
    }
    int clear_corners = 0;
    for (const auto& [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}})
        clear_corners += alpha_at(s, x, y) == 0 ? 1 : 0;
    if (e.kind == Kind::bird && clear_corners != 4)
        report(e.name, "a corner is not transparent");
    if (e.kind == Kind::icon && clear_corners == 0)
        report(e.name, "no corner is transparent");
    // The whole square is the hitbox, so the drawing must reach nearly every
    // edge of it and cover most of it.
    if (max_x - min_x + 1 < s->w * 9 / 10 || max_y - min_y + 1 < s->h * 9 / 10)
        report(e.name, "drawing spans only " + std::to_string(max_x - min_x + 1) + " x " +
                           std::to_string(max_y - min_y + 1));
    if (opaque * 2 < s->w * s->h)
        report(e.name, "only " + std::to_string(opaque) + " pixels are opaque");
}

void check_same(const SDL_Surface* made, const SDL_Surface* reference, const std::string& name)
{
    if (made->w != reference->w || made->h != reference->h) {
        report(name, "differs in size from the reference");
        return;
    }
    int differing = 0;
    for (int y = 0; y < made->h; ++y) {
        const auto* a = static_cast<const Uint8*>(made->pixels) + y * made->pitch;
        const auto* b = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
        for (int x = 0; x < made->w; ++x) {
            const bool both_clear = a[x * 4 + 3] == 0 && b[x * 4 + 3] == 0;
            if (!both_clear && std::memcmp(a + x * 4, b + x * 4, 4) != 0)
                ++differing;
        }
    }
    if (differing > 0)
        report(name, std::to_string(differing) +
                         " pixels differ from the reference (regenerate the assets)");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: skimwing-art-check FOLDER [REFERENCE_FOLDER]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<Expected> expected{
        {"background.png", 1000, 550, Kind::opaque},
        {"bird.png", 50, 50, Kind::bird},
        {"beerstack1-w100.png", 100, 370, Kind::opaque},
        {"beerstack2-w100.png", 100, 370, Kind::opaque},
        {"beerstack3-w100.png", 100, 370, Kind::opaque},
    };
    for (const int n : {16, 32, 48, 64, 128, 256})
        expected.push_back({"icons/skimwing-" + std::to_string(n) + ".png", n, n, Kind::icon});

    for (const Expected& e : expected) {
        SDL_Surface* made = load_rgba(folder + "/" + e.name, e.name);
        if (made == nullptr)
            continue;
        if (made->w != e.size_w || made->h != e.size_h) {
            report(e.name, "is " + std::to_string(made->w) + " x " + std::to_string(made->h) +
                               ", not " + std::to_string(e.size_w) + " x " +
                               std::to_string(e.size_h));
        } else {
            check_shape(made, e);
        }
        if (argc == 3) {
            SDL_Surface* reference =
                load_rgba(std::string(argv[2]) + "/" + e.name, e.name + " (reference)");
            if (reference != nullptr) {
                check_same(made, reference, e.name);
                SDL_FreeSurface(reference);
            }
        }
        SDL_FreeSurface(made);
    }
    return failures == 0 ? 0 : 1;
}
