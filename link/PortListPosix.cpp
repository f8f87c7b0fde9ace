/*
 * Lists the serial ports of a Linux machine. Each sysfs tty entry that passes IsSerialHardware
 * becomes a /dev path, and those are sorted naturally. The links in the virtual ports folder
 * follow, but only when that folder passes CheckPrivateFolder. The whole list is cut to
 * kMaxListedPorts. CableName finds the udev by-id name of a port by resolving both sides to
 * canonical paths.
 */
#include "PortList.h"

#include "PrivateFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace k900 {

std::string VirtualPortDirectory()
{
    // An XDG_RUNTIME_DIR that is set but empty is treated as unset.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/k900-ports";
    return "/tmp/k900-ports-" + std::to_string(::getuid());
}

namespace {

bool StartsWith(const std::string& s, const char* prefix)
{
    // Searching backwards from position 0 can only match at the start of the string.
    return s.rfind(prefix, 0) == 0;
}

// A tty backed by serial hardware: USB adapters (ttyUSB, ttyACM), on-board and
// PCI UARTs that the serial core reports with a type, and other serial devices
// with a driver behind them.
bool IsSerialHardware(const fs::path& entry, const std::string& name)
{
    std::error_code ec;
    // An entry with no device link is refused, whatever its name.
    if (!fs::exists(entry / "device", ec)) return false;
    if (StartsWith(name, "ttyS")) {
        std::ifstream type(entry / "type");
        int value = 0;
        // A ttyS port counts only when its type file holds a nonzero number; an unreadable file
        // leaves value 0 and refuses it.
        return type >> value && value != 0;
    }
    return StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM") || StartsWith(name, "ttyAMA") ||
           StartsWith(name, "ttyXRUSB") || StartsWith(name, "rfcomm");
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& sysClassTty, const std::string& virtualDir)
{
    std::vector<std::string> hardware;
    std::error_code ec;
    // A missing or unreadable folder, or an error while iterating, ends the scan with what was
    // gathered so far.
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsSerialHardware(it->path(), name)) hardware.push_back("/dev/" + name);
    }
    std::sort(hardware.begin(), hardware.end(), NaturalLess);

    std::vector<std::string> virtualPorts;
    ec.clear();
    // A folder someone else could write to may hold a "radio" of theirs.
    bool exists = false;
    // Only an existing folder with no refusal is read, and only links passing IsOwnPortLink are
    // kept.
    if (CheckPrivateFolder(virtualDir, &exists).empty() && exists) {
        for (fs::directory_iterator it(virtualDir, ec), end; !ec && it != end; it.increment(ec))
            if (IsOwnPortLink(it->path().string())) virtualPorts.push_back(it->path().string());
    }
    std::sort(virtualPorts.begin(), virtualPorts.end(), NaturalLess);

    std::vector<std::string> ports = hardware;
    ports.insert(ports.end(), virtualPorts.begin(), virtualPorts.end());
    // Hardware ports come first, so they are kept when the list is cut to the cap.
    if (ports.size() > static_cast<std::size_t>(kMaxListedPorts)) ports.resize(kMaxListedPorts);
    return ports;
}

std::string CableName(const std::string& port)
{
    const std::string byId = ByIdName(port);
    return byId.empty() ? byId : "/dev/serial/by-id/" + byId;
}

std::string ByIdName(const std::string& device, const std::string& byIdDir)
{
    std::error_code ec;
    // A device path that cannot be resolved, for example one that is gone, has no name.
    const fs::path target = fs::canonical(device, ec);
    if (ec) return {};
    std::vector<std::string> names;
    for (fs::directory_iterator it(byIdDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code other;
        // Entries that fail to resolve are skipped.
        if (fs::canonical(it->path(), other) == target && !other) names.push_back(it->path().filename().string());
    }
    if (names.empty()) return {};
    // When several names lead to the same device, the alphabetically first is chosen, so the
    // result does not depend on directory order.
    std::sort(names.begin(), names.end());
    return names.front();
}

}  // namespace k900
