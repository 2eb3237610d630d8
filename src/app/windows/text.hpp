// Text between the game's UTF-8 and Windows' wide characters, for the
// Windows files that call the wide-character API (file names, titles,
// messages, adapter names).
#pragma once

#include <string>

namespace skimwing {

// Empty when `utf8` is empty or not valid UTF-8.
std::wstring wide(const std::string& utf8);

// `text` ends with a zero; empty when it cannot be converted.
std::string utf8(const wchar_t* text);

}  // namespace skimwing
