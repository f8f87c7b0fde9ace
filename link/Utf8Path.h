// File names as the program holds them (UTF-8 in a std::string) and as the
// system takes them (std::filesystem::path). On POSIX both are the same
// bytes; on Windows the path is UTF-16, and a std::string would otherwise be
// read in the system's ANSI code page, which loses any letter outside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace k900 {

inline std::filesystem::path Utf8Path(std::string_view name)
{
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

inline std::string Utf8Name(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace k900
