// Reading the game's files on Windows, through the wide-character API, so
// that a folder such as C:\Users\Zoë\Spiele works.
#include "files.hpp"

#include "text.hpp"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace skimwing {

namespace {

// The reason for a failed file operation, in the same words as on Linux
// where there are the same words.
std::string file_error(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
        return std::strerror(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "the file is in use by another program";
    default:
        break;
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length > 0 ? utf8(text) : "";
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? "Windows error " + std::to_string(error) : reason;
}

// Why an opened file cannot be one of the game's files; empty when it can.
std::string refusal(HANDLE file, LARGE_INTEGER& size)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information)) {
        return "not a regular file";  // a pipe, a console, a device such as NUL
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::strerror(EISDIR);
    }
    size.HighPart = static_cast<LONG>(information.nFileSizeHigh);
    size.LowPart = information.nFileSizeLow;
    if (size.QuadPart > MAX_FILE_BYTES) {
        return "the file is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
    }
    return {};
}

bool read_all(HANDLE file, std::size_t size, Bytes& bytes, std::string& reason)
{
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        DWORD n = 0;
        if (!ReadFile(file, bytes.data() + got, static_cast<DWORD>(size - got), &n, nullptr)) {
            reason = file_error(GetLastError());
            return false;
        }
        if (n == 0) {
            break;  // shrank since it was measured: keep what is there
        }
        got += n;
    }
    bytes.resize(got);
    return true;
}

}  // namespace

bool read_file(const char* path, Bytes& bytes, std::string& reason)
{
    // Relative to the working folder, which Explorer sets to the program's
    // own when the game is double-clicked.
    const std::wstring name = wide(path);
    if (name.empty()) {
        reason = *path == '\0' ? std::strerror(ENOENT) : "the file name is not valid UTF-8";
        return false;
    }
    // Backup semantics lets a folder be opened, so it can be told apart;
    // opening never blocks, whatever the name stands for.
    HANDLE file =
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = file_error(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    reason = refusal(file, size);
    const bool ok =
        reason.empty() && read_all(file, static_cast<std::size_t>(size.QuadPart), bytes, reason);
    CloseHandle(file);
    return ok;
}

}  // namespace skimwing
