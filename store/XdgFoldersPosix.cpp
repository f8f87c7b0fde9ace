#include "XdgFolders.h"

#include <cstdlib>

namespace k900 {

namespace {

// $variable when it names an absolute path (the rules ignore anything else),
// else $HOME/fallback.
std::filesystem::path BaseFolder(const char* variable, const char* fallback)
{
    if (const char* set = std::getenv(variable); set && *set && std::filesystem::path(set).is_absolute())
        return set;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback;
}

}  // namespace

std::filesystem::path DataFolder()
{
    return BaseFolder("XDG_DATA_HOME", ".local/share") / "k900";
}

std::filesystem::path StateFolder()
{
    return BaseFolder("XDG_STATE_HOME", ".local/state") / "k900";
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
