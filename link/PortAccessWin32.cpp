#include "PortAccess.h"

#include "WideText.h"

#include <windows.h>

namespace k900 {

// Windows has no port groups to join.
PortOwner ReadPortOwner(const std::string&)
{
    return {};
}

// The serial link reports ERROR_NOT_SUPPORTED for a device that takes no
// serial settings (SerialLinkWin32.cpp).
std::string PortOpenProblem(int error)
{
    switch (error) {
    case ERROR_NOT_SUPPORTED: return "not a serial port";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return "in use by another program";
    default: return SystemErrorText(static_cast<DWORD>(error));
    }
}

std::string PortAccessHint(int error, const std::string& port)
{
    return PortAccessHint(error, port, PortOwner{});
}

// A COM port that refuses access is, on Windows, open in another program.
std::string PortAccessHint(int error, const std::string& port, const PortOwner&)
{
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return {};
    return (port.empty() ? std::string("This port") : port) +
           " is in use by another program: close that program (or its session with the radio) and try again.";
}

}  // namespace k900
