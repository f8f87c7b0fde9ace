// Where the program keeps what it records, by the XDG base directory rules:
// data (backups, the ledger) under $XDG_DATA_HOME, default ~/.local/share;
// state (traces) under $XDG_STATE_HOME, default ~/.local/state. Each in a
// folder named k900. What records them makes these folders 0700 and refuses
// one that is not the user's alone (link/PrivateFolder.h): they hold whole
// configurations, power-on passwords included. On Windows
// (XdgFoldersWin32.cpp) all of them are in the user's local application
// data, %LOCALAPPDATA%\k900.
#pragma once

#include <filesystem>

namespace k900 {

std::filesystem::path DataFolder();
std::filesystem::path StateFolder();
std::filesystem::path BackupsFolder();   // <data>/k900/backups
std::filesystem::path TracesFolder();    // <state>/k900/traces

}  // namespace k900
