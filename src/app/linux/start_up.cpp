// Start-up's guard on Linux, where a game started with a closed standard
// stream, with few file descriptors left, or on a window system SDL cannot
// handle would otherwise fail in confusing ways, and the message on the
// standard error, which is where a player who started it from a terminal or
// a desktop's log looks.
#include "start_up.hpp"

#include "crash_guard.hpp"
#include "memory_shortage.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace skimwing {

namespace {

// Fewer free descriptors than this after a failed step means they ran out:
// a library opens a few at a time (a socket, a locale file, a driver).
constexpr int DESCRIPTOR_HEADROOM = 8;

// What the crash guard says, made before any crash: a handler may only write.
std::array<char, 512> crash_message{};
std::size_t crash_message_length = 0;
constexpr std::array<int, 5> CRASH_SIGNALS{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

extern "C" void report_crash(int signal_number)
{
    // The signal's number by hand: nothing here may allocate or lock.
    std::array<char, 16> digits{};
    std::size_t at = digits.size();
    for (unsigned n = static_cast<unsigned>(signal_number); at > 0; n /= 10) {
        digits[--at] = static_cast<char>('0' + n % 10);
        if (n < 10) {
            break;
        }
    }
    constexpr char SIGNAL[] = " (signal ";
    constexpr char END[] = ")\n";
    [[maybe_unused]] ssize_t written =
        write(STDERR_FILENO, crash_message.data(), crash_message_length);
    written = write(STDERR_FILENO, SIGNAL, sizeof SIGNAL - 1);
    written = write(STDERR_FILENO, digits.data() + at, digits.size() - at);
    written = write(STDERR_FILENO, END, sizeof END - 1);
    _exit(1);
}

void set_crash_handler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND;
    for (const int signal_number : CRASH_SIGNALS) {
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

bool open_standard_streams()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // The lowest free number is the closed stream's own.
        const int empty = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (empty != stream) {
            if (empty >= 0) {
                close(empty);
            }
            return false;
        }
    }
    return true;
}

std::string exhausted_resource()
{
    std::array<int, DESCRIPTOR_HEADROOM> spare{};
    int opened = 0;
    int denied = 0;
    for (int& file : spare) {
        file = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (file < 0) {
            denied = errno;
            break;
        }
        ++opened;
    }
    for (int i = 0; i < opened; ++i) {
        close(spare[static_cast<std::size_t>(i)]);
    }
    if (denied == EMFILE) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        return "out of file descriptors (at most " + std::to_string(limit.rlim_cur) +
               " may be open)";
    }
    if (denied == ENFILE) {
        return "the system is out of file descriptors";
    }
    return memory_shortage();
}

void begin_crash_guard(const std::string& message)
{
    const int length =
        std::snprintf(crash_message.data(), crash_message.size(), "skimwing: %s", message.c_str());
    crash_message_length =
        std::min(static_cast<std::size_t>(std::max(length, 0)), crash_message.size() - 1);
    set_crash_handler(report_crash);
}

void end_crash_guard()
{
    set_crash_handler(SIG_DFL);
}

void report_startup_error(const std::string& message)
{
    std::fprintf(stderr, "skimwing: %s\n", message.c_str());
}

}  // namespace skimwing
