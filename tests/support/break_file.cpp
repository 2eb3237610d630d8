// Breaks a file in place, for the script tests of the real game:
//   break_file FILE cut LENGTH      keeps the first LENGTH bytes ("half": half of them)
//   break_file FILE flip AT COUNT   flips every bit of COUNT bytes from AT on
//   break_file FILE png-size W H    makes a PNG declare W x H pixels
#include "bad_files.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using skimwing::testing::FileBytes;

int usage()
{
    std::fprintf(stderr, "usage: break_file FILE cut LENGTH|half\n"
                         "       break_file FILE flip AT COUNT\n"
                         "       break_file FILE png-size W H\n");
    return 2;
}

bool number(const char* text, unsigned long& value)
{
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        return usage();
    }
    const char* path = argv[1];
    const std::string how = argv[2];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "break_file: cannot read %s\n", path);
        return 1;
    }
    FileBytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();

    unsigned long a = 0;
    unsigned long b = 0;
    if (how == "cut" && argc == 4 && std::string(argv[3]) == "half") {
        bytes = skimwing::testing::cut_short(bytes, bytes.size() / 2);
    } else if (how == "cut" && argc == 4 && number(argv[3], a)) {
        bytes = skimwing::testing::cut_short(bytes, a);
    } else if (how == "flip" && argc == 5 && number(argv[3], a) && number(argv[4], b)) {
        bytes = skimwing::testing::flip_bytes(bytes, a, b);
    } else if (how == "png-size" && argc == 5 && number(argv[3], a) && number(argv[4], b) &&
               a <= 0xffffffffu && b <= 0xffffffffu) {
        bytes = skimwing::testing::declare_png_size(bytes, static_cast<std::uint32_t>(a),
                                                    static_cast<std::uint32_t>(b));
    } else {
        return usage();
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "break_file: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
