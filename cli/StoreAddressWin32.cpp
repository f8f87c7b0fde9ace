// The store's address and the names a record carries, for the k900 of
// Windows, which is built without Qt (and so without the program's
// settings): --store, else K900_STORE.
#include "SharedStore.h"

#include <cstdlib>

namespace k900::cli {

std::string ChosenStoreAddress(const Args& args)
{
    std::string address = args.Has("--store") ? args.Value("--store") : "";
    if (address.empty())
        if (const char* env = std::getenv("K900_STORE"); env && *env) address = env;
    return address == "local" ? std::string() : address;
}

std::string OperatorName()
{
    const char* value = std::getenv("USERNAME");
    return value && *value ? value : "unknown";
}

std::string HostName()
{
    const char* value = std::getenv("COMPUTERNAME");
    return value && *value ? value : "bench";
}

}  // namespace k900::cli
