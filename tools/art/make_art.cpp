// skimwing-art: paints the game's pictures and writes them as PNG files into
// the folder named by its one argument. The same build always writes the
// same pixels, so the committed assets can be checked against it.
#include "art.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "skimwing-art: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("usage: skimwing-art OUTPUT_FOLDER");
    const std::filesystem::path folder = argv[1];
    std::error_code error_code;
    std::filesystem::create_directories(folder / "icons", error_code);
    if (error_code)
        return fail("cannot create " + (folder / "icons").string() + ": " + error_code.message());

    struct Picture {
        std::string name;
        art::Canvas canvas;
        bool opaque;
    };
    std::vector<Picture> pictures;
    pictures.push_back({"background.png", art::draw_background(), true});
    pictures.push_back({"bird.png", art::draw_bird_image(), false});
    for (int design = 0; design < art::column_designs; ++design)
        pictures.push_back({"beerstack" + std::to_string(design + 1) + "-w100.png",
                            art::draw_column(design), true});
    for (const int size : {16, 32, 48, 64, 128, 256})
        pictures.push_back(
            {"icons/skimwing-" + std::to_string(size) + ".png", art::draw_icon(size), false});

    for (const Picture& picture : pictures) {
        std::string error;
        if (!art::save_png(picture.canvas, (folder / picture.name).string(), picture.opaque, error))
            return fail(error);
    }
    return 0;
}
