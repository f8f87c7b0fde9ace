// What to tell a user whose serial port was refused for lack of permission:
// the group that the port really belongs to (dialout on Debian, uucp on Arch,
// ...), read from the device, and how to join it.
#pragma once

#include <string>

namespace k900 {

// Who owns a port, as far as the user's access goes.
struct PortOwner {
    bool known = false;          // the device could be examined
    std::string group;           // its group's name
    bool rootOnly = false;       // group root (or a group without a name): nobody joins it
    bool groupInProcess = false; // this process has the group already
    bool groupListed = false;    // the user is a member, but this login predates it
};

// Examines the device (following links such as /dev/serial/by-id names).
PortOwner ReadPortOwner(const std::string& port);

// The text below "Failed to open COM port." for error (an errno); empty
// unless the port was refused for lack of permission (EACCES, EPERM). On
// Windows (PortAccessWin32.cpp) error is GetLastError's, and the text says
// that another program holds the port.
std::string PortAccessHint(int error, const std::string& port);
std::string PortAccessHint(int error, const std::string& port, const PortOwner& owner);

// Why a port did not open (an errno), in a few words: "in use by another
// program", "not a serial port", or the system's own text.
std::string PortOpenProblem(int error);

}  // namespace k900
