// Folders that belong to this user alone: the ports folder, the programmer's
// lock and socket folder, backups and traces. Another user of the machine
// must not be able to make one of them first, read it, or plant entries in
// it: whatever is found there decides where a configuration (with its
// power-on password) is written, or which program answers a hand-over.
#pragma once

#include <string>

namespace k900 {

// Makes the folder (and its missing parents, 0700) or takes the one found
// there when it is a real folder (not a symbolic link) of this user, narrowed
// to 0700. Empty when the folder can be used, else why not, for the user.
std::string MakePrivateFolder(const std::string& folder);

// The same checks, without making or changing anything: empty when the
// folder is this user's alone or is not there (exists tells which).
std::string CheckPrivateFolder(const std::string& folder, bool* exists = nullptr);

// An entry of the ports folder that may be offered as a port: a symbolic
// link of this user's to a pseudo-terminal of this user's, or to another
// character device (a serial port) that this user may open.
bool IsOwnPortLink(const std::string& path);

}  // namespace k900
