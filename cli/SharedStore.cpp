// Opening the shared store for a command.
#include "SharedStore.h"
#include "StoreCommands.h"

#include "store/Outbox.h"

#include <cstdio>

namespace k900::cli {

namespace {

std::shared_ptr<IRecordStore> g_sessionStore;

}  // namespace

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
    auto buffered = std::make_shared<CBufferedStore>(std::move(store));
    buffered->onNews = [](const std::string& text) { PrintError(text); };
    buffered->Flush();   // what an earlier command left waiting
    return buffered;
}

int PrepareSessionStore(const Args& args)
{
    if (ChosenStoreAddress(args).empty()) return kExitOk;
    std::shared_ptr<CPgStore> store;
    if (const int status = OpenSharedStore(args, store, false); status != kExitOk) return status;
    g_sessionStore = Buffered(std::move(store));
    return kExitOk;
}

std::shared_ptr<IRecordStore> SessionStore() { return g_sessionStore; }

}  // namespace k900::cli
