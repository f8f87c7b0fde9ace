// Opening the shared store for a command.
#include "SharedStore.h"
#include "StoreCommands.h"

#include "store/SessionStore.h"

#include <cstdio>

namespace k900::cli {

namespace {

// The store sessions record in for this process; PrepareSessionStore sets it, and it stays null
// with no address or when the open failed.
std::shared_ptr<IRecordStore> g_sessionStore;

}  // namespace

// The three schema problems share one exit status; the return after the switch covers a value
// outside the listed cases.
int StoreExitStatus(StoreFailure failure)
{
    switch (failure) {
    case StoreFailure::None: return kExitOk;
    case StoreFailure::BadAddress: return kExitUsage;
    case StoreFailure::Unreachable: return kExitStoreUnreachable;
    case StoreFailure::PasswordRefused: return kExitPasswordRefused;
    case StoreFailure::NotInitialised:
    case StoreFailure::SchemaOlder:
    case StoreFailure::SchemaNewer: return kExitStoreSchema;
    case StoreFailure::Failed: return kExitFailed;
    }
    return kExitFailed;
}

// Used by the store, job and radio commands, which need a shared store: an empty address is a
// usage error here, while PrepareSessionStore takes it as the local files.
int OpenSharedStore(const Args& args, std::shared_ptr<CPgStore>& store, bool forInit)
{
    const std::string address = ChosenStoreAddress(args);
    if (address.empty()) {
        PrintError("no shared store is chosen: give --store postgresql://HOST/DATABASE, or set K900_STORE");
        return kExitUsage;
    }
    StoreFailure failure = StoreFailure::None;
    std::string error;
    store = CPgStore::Open(address, failure, error, forInit);
    if (!store) {
        PrintError(error);
        return StoreExitStatus(failure);
    }
    return kExitOk;
}

std::shared_ptr<CBufferedStore> Buffered(std::shared_ptr<CPgStore> store)
{
    // The buffered store's messages go to standard error through PrintError.
    return BufferedSessionStore(std::move(store), [](const std::string& text) { PrintError(text); });
}

int PrepareSessionStore(const Args& args)
{
    const std::string address = ChosenStoreAddress(args);
    if (address.empty()) return kExitOk;
    StoreFailure failure = StoreFailure::None;
    std::string error;
    // The opener reports its later messages through PrintError; a failure to open is said here and
    // mapped by StoreExitStatus.
    g_sessionStore = OpenSessionStore(address, failure, error, [](const std::string& text) { PrintError(text); });
    if (!g_sessionStore) PrintError(error);
    return StoreExitStatus(failure);
}

std::shared_ptr<IRecordStore> SessionStore() { return g_sessionStore; }

}  // namespace k900::cli
