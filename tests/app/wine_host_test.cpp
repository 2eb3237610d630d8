// The renderer probe's question to wine about its host: is there a device
// node that could run OpenGL on a graphics processor? Asked of folders
// made here, as wine shows a host folder, by their Unix names.
#include "windows/wine_host.hpp"

#include "test_files.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The Unix name of a folder of wine's, through wine's own export.
std::string unix_name(const fs::path& folder)
{
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unix_file_name == nullptr) {
        return {};
    }
    char* name = unix_file_name(folder.wstring().c_str());
    std::string result = name != nullptr ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

struct DeviceFolder {
    const char* what;
    std::vector<const char*> entries;  // files; a trailing '/' makes a folder
    bool has_device;
};

TEST(WineHost, FindsADeviceNodeWhereTheLinuxBuildWould)
{
    const DeviceFolder cases[] = {
        {"an empty folder", {}, false},
        {"a render node", {"dri/renderD128"}, true},
        {"a card node only", {"dri/card0"}, true},
        {"NVIDIA's node", {"nvidiactl", "nvidia0"}, true},
        {"dri without nodes", {"dri/by-path/"}, false},
        {"NVIDIA's control node only", {"nvidiactl", "dri/"}, false},
        {"names elsewhere", {"renderD128", "card0", "dri/by-path/nvidia0"}, false},
    };
    for (const DeviceFolder& folder : cases) {
        SCOPED_TRACE(folder.what);
        const skimwing::testing::TempFolder temp;
        const fs::path& scratch = temp.path;
        for (const std::string entry : folder.entries) {
            const fs::path path = scratch / entry;
            if (entry.back() == '/') {
                fs::create_directories(path);
            } else {
                fs::create_directories(path.parent_path());
                std::ofstream{path};
            }
        }
        const std::string name = unix_name(scratch);
        ASSERT_FALSE(name.empty()) << "wine named no Unix path for " << scratch.string();
        EXPECT_EQ(skimwing::wine_host_has_graphics_device(name.c_str()), folder.has_device);
    }
    std::string gone;
    {
        const skimwing::testing::TempFolder temp;
        gone = unix_name(temp.path);
    }
    EXPECT_FALSE(skimwing::wine_host_has_graphics_device(gone.c_str())) << "a folder not there";
}

}  // namespace
