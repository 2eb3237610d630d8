// The start-up message in a web page: on the standard error (the browser's
// console) and, in place of the picture, on the page itself through the
// page's own function, if it has one.
#include "start_up.hpp"

#include <emscripten.h>

#include <cstdio>

namespace skimwing {

namespace {

// The JavaScript below is not C++: the formatter would break it.
// clang-format off

EM_JS(void, show_on_page, (const char* text), {
    const message = UTF8ToString(text);
    if (typeof Module.showStartupError === "function") Module.showStartupError(message);
});

// clang-format on

}  // namespace

void report_startup_error(const std::string& message)
{
    const std::string line = "skimwing: " + message;
    std::fprintf(stderr, "%s\n", line.c_str());
    show_on_page(line.c_str());
}

}  // namespace skimwing
