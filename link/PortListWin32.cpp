/*
 * Lists the COM ports named in the SERIALCOMM registry key, without empty or repeated names, in
 * natural order and capped at kMaxListedPorts. CableName walks the present devices of the Ports
 * class. It matches each device's PortName value against the port and returns that device's
 * friendly name. ByIdName only forwards to CableName.
 */
#include "PortList.h"

#include "WideText.h"

#include <algorithm>

#include <windows.h>
#include <setupapi.h>
#include <devguid.h>

namespace k900 {

// No virtual radio runs on Windows.
std::string VirtualPortDirectory()
{
    // An empty path: ListSerialPorts ignores its folder argument here.
    return {};
}

std::vector<std::string> ListSerialPorts(const std::string&, const std::string&)
{
    std::vector<std::string> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        wchar_t data[256];
        DWORD nameLength = 256;
        // One wide character is held back so a terminator can always be written after the data.
        DWORD dataBytes = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG status = ::RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        // Failed reads and values that are not strings are skipped; the loop goes on to the next
        // index.
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        // dataBytes counts bytes, so it is halved for the index. For "COM5" with its terminator,
        // 10 bytes place the terminator at index 5.
        data[dataBytes / sizeof(wchar_t)] = L'\0';
        const std::string port = Utf8FromWide(data);
        // Empty names and names already listed are dropped.
        if (!port.empty() && std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
    }
    ::RegCloseKey(key);
    std::sort(ports.begin(), ports.end(), NaturalLess);
    if (ports.size() > static_cast<std::size_t>(kMaxListedPorts)) ports.resize(kMaxListedPorts);
    return ports;
}

// The device manager's name of the port's device: the Ports class, each
// device's PortName value against its friendly name.
std::string CableName(const std::string& port)
{
    HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return {};
    std::string found;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    // The loop ends at the first friendly name found, or when enumeration runs out of devices.
    for (DWORD i = 0; found.empty() && ::SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        // A device without a registry key is skipped.
        if (key == INVALID_HANDLE_VALUE) continue;
        wchar_t name[256];
        DWORD bytes = sizeof name - sizeof(wchar_t);
        DWORD type = 0;
        const bool named = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name),
                                              &bytes) == ERROR_SUCCESS && type == REG_SZ;
        ::RegCloseKey(key);
        if (!named) continue;
        name[bytes / sizeof(wchar_t)] = L'\0';
        // The comparison ignores case, so "com5" matches "COM5".
        if (::lstrcmpiW(name, WideFromUtf8(port).c_str()) != 0) continue;
        wchar_t friendly[512];
        // If the friendly name cannot be read, found stays empty and the search goes on with the
        // next device.
        if (::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                                reinterpret_cast<BYTE*>(friendly), sizeof friendly - sizeof(wchar_t),
                                                nullptr))
            found = Utf8FromWide(friendly);
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return found;
}

// On Windows the recognisable name is the device manager's friendly name, so the folder argument
// is ignored.
std::string ByIdName(const std::string& device, const std::string&)
{
    return CableName(device);
}

}  // namespace k900
