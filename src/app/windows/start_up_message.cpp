// The start-up message on Windows: a program without a console has nowhere
// else to say it than a message box (the standard error, for a player who
// started it from one, as well).
#include "start_up.hpp"

#include "screen.hpp"
#include "text.hpp"

#include <windows.h>

#include <cstdio>

namespace skimwing {

void report_startup_error(const std::string& message)
{
    std::fprintf(stderr, "skimwing: %s\n", message.c_str());
    std::fflush(stderr);
    const std::wstring text = wide("Skimwing cannot start:\n\n" + message);
    MessageBoxW(nullptr, text.empty() ? L"Skimwing cannot start." : text.c_str(),
                wide(CAPTION).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace skimwing
