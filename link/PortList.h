// The serial ports present on this machine, for the COM Port menu. One file
// per platform: PortListPosix.cpp (sysfs, udev's names), PortListWin32.cpp
// (the COM ports Windows lists, with their device names).
#pragma once

#include <string>
#include <vector>

namespace k900 {

constexpr int kMaxListedPorts = 12;

// Where the virtual radio leaves a link to its pseudo-terminal, so that the
// COM Port menu can offer it: $XDG_RUNTIME_DIR/k900-ports, or
// /tmp/k900-ports-<uid> without a runtime directory. Only a folder of this
// user's alone is read (see PrivateFolder.h).
std::string VirtualPortDirectory();

// Why the ports folder is not read (another user's folder, a link, open to
// others), to tell the user; empty when it is fine or not there.
std::string VirtualPortProblem(const std::string& virtualDir = VirtualPortDirectory());

// Device paths of the serial ports present: USB and built-in serial adapters
// found under sysClassTty (their /dev nodes), in natural order, then the
// virtual ports in virtualDir: links of this user's to a pseudo-terminal of
// this user's or a serial device this user may open, nothing else there.
// At most kMaxListedPorts. On Windows: the COM ports of
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM in natural order (the arguments are
// not used; there is no virtual radio there).
std::vector<std::string> ListSerialPorts(const std::string& sysClassTty = "/sys/class/tty",
                                         const std::string& virtualDir = VirtualPortDirectory());

// The name under which udev lists a port in byIdDir (for a USB cable, its
// maker, model and serial number), so that a user recognises the cable;
// empty when the port has none there.
std::string ByIdName(const std::string& device, const std::string& byIdDir = "/dev/serial/by-id");

// How the port's cable is known, to show beside the port: its
// /dev/serial/by-id path on Linux, its device's name on Windows ("USB Serial
// Port (COM5)"); empty when it has none.
std::string CableName(const std::string& port);

// "ttyS2" before "ttyS10".
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace k900
