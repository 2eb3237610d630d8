// What wine tells of its host (wine_host.hpp), through the host's own
// folders as wine shows them on a drive of its own (Z: by default).
#include "wine_host.hpp"

#include <windows.h>

#include <string>

namespace skimwing {

namespace {

bool has_entry(const std::wstring& pattern)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

}  // namespace

bool wine_host_has_graphics_device(const char* device_folder)
{
    // Wine's own export, not Windows': the Windows name of a Unix path,
    // whichever drive maps it, in a buffer of the process's heap.
    using DosFileName = WCHAR*(CDECL*)(const char*);
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto dos_file_name = reinterpret_cast<DosFileName>(reinterpret_cast<void (*)()>(
        kernel32 != nullptr ? GetProcAddress(kernel32, "wine_get_dos_file_name") : nullptr));
    if (dos_file_name == nullptr) {
        return true;
    }
    WCHAR* name = dos_file_name(device_folder);
    if (name == nullptr) {
        return false;  // no such folder on the host, so no device in it
    }
    const std::wstring folder = name;
    HeapFree(GetProcessHeap(), 0, name);
    return has_entry(folder + L"\\dri\\renderD*") || has_entry(folder + L"\\dri\\card*") ||
           has_entry(folder + L"\\nvidia0");
}

}  // namespace skimwing
