#include "SharedStore.h"

#include "ui/Profile.h"

#include <QSysInfo>

#include <cstdlib>

namespace k900::cli {

std::string ChosenStoreAddress(const Args& args)
{
    const std::string address = args.Has("--store") ? args.Value("--store") : StoreAddress().toStdString();
    return address == "local" ? std::string() : address;
}

// The login the session ran under, as the system's environment names it
// (USER, LOGNAME on Unix, USERNAME on Windows); it only labels a record.
std::string OperatorName()
{
    for (const char* name : {"USER", "LOGNAME", "USERNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "unknown";
}

std::string HostName()
{
    const std::string name = QSysInfo::machineHostName().toStdString();
    return name.empty() ? "bench" : name;
}

}  // namespace k900::cli
