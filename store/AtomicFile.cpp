/*
 * Shared helpers for the file functions: they turn an errno value into "name: reason" text and
 * create a path's missing folders.
 */
#include "AtomicFile.h"

#include "link/Utf8Path.h"

#include <cstring>

namespace k900 {

std::string FileProblem(const std::filesystem::path& path, int error)
{
    return Utf8Name(path) + ": " + std::strerror(error);
}

std::string MakeParentFolder(const std::filesystem::path& path)
{
    if (!path.has_parent_path()) return {};   // a bare name: the current folder
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Folders that already exist are not an error, so only a real failure yields text, and it
    // names the folder.
    return ec ? Utf8Name(path.parent_path()) + ": " + ec.message() : std::string();
}

}  // namespace k900
