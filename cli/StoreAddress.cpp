/*
 * Picks the store address from --store or the program's settings, with "local" meaning none, and
 * names operator and bench.
 */
#include "SharedStore.h"

#include "ui/Profile.h"

namespace k900::cli {

std::string ChosenStoreAddress(const Args& args)
{
    const std::string address = args.Has("--store") ? args.Value("--store") : StoreAddress().toStdString();
    return address == "local" ? std::string() : address;
}

std::string OperatorName() { return LoginName(); }
std::string HostName() { return BenchName(); }

}  // namespace k900::cli
