// Breaks a file in place, for the script tests of the real game, in the
// ways bad_files.hpp's break_file knows:
//   break_file FILE missing|empty|text|directory
//   break_file FILE cut LENGTH|half
//   break_file FILE flip AT COUNT
//   break_file FILE png-size W H
#include "bad_files.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: break_file FILE HOW...\n");
        return 2;
    }
    std::string how = argv[2];
    for (int i = 3; i < argc; ++i) {
        how += ' ';
        how += argv[i];
    }
    std::string error;
    if (!skimwing::testing::break_file(argv[1], how, error)) {
        std::fprintf(stderr, "break_file: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
