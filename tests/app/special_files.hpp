// What a file name can stand for besides files and folders, made as each
// system makes them (special_files_linux.cpp, special_files_windows.cpp),
// with the reason read_file must give for refusing each.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace skimwing::testing {

struct SpecialFile {
    std::string path;  // in UTF-8
    const char* reason;
};

struct SpecialFiles {
    std::vector<SpecialFile> files;
    std::shared_ptr<void> keep;  // what must stay open while they are used
};

// A pipe (made in `folder` where pipes live in folders) and a device.
SpecialFiles make_special_files(const std::filesystem::path& folder);

}  // namespace skimwing::testing
