// Reading the game's files on a POSIX system: Linux, and the page's
// in-memory file system under Emscripten.
#include "files.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace skimwing {

namespace {

// Why an opened file cannot be one of the game's files; empty when it can.
std::string refusal(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if (status.st_size > MAX_FILE_BYTES) {
        return "the file is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
    }
    return {};
}

bool read_all(int file, std::size_t size, Bytes& bytes, std::string& reason)
{
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(file, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (n == 0) {
            break;  // shrank since fstat: keep what is there
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

}  // namespace

bool read_file(const char* path, Bytes& bytes, std::string& reason)
{
    // Non-blocking, so that a pipe of that name cannot stall the start-up;
    // for a regular file the flag changes nothing.
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = false;
    if (fstat(file, &status) != 0) {
        reason = std::strerror(errno);
    } else {
        reason = refusal(status);
        ok = reason.empty() &&
             read_all(file, static_cast<std::size_t>(status.st_size), bytes, reason);
    }
    close(file);
    return ok;
}

}  // namespace skimwing
