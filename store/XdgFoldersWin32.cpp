#include "XdgFolders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace k900 {

namespace {

// %LOCALAPPDATA%\k900, through the Known Folders API: the user's own data on
// this machine, not roamed to others.
std::filesystem::path LocalAppFolder()
{
    wchar_t* folder = nullptr;
    std::filesystem::path path;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder) == S_OK && folder)
        path = std::filesystem::path(folder) / L"k900";
    ::CoTaskMemFree(folder);
    return path.empty() ? std::filesystem::path(L"k900") : path;
}

}  // namespace

std::filesystem::path DataFolder()
{
    return LocalAppFolder();
}

std::filesystem::path StateFolder()
{
    return LocalAppFolder();
}

std::filesystem::path BackupsFolder()
{
    return DataFolder() / "backups";
}

std::filesystem::path TracesFolder()
{
    return StateFolder() / "traces";
}

}  // namespace k900
