// A k900 built without libpq: the local files only.
#include "SharedStore.h"

namespace k900::cli {

namespace {

// The one message and exit status given by every store command in this build.
int NoServer()
{
    PrintError("this k900 was built without PostgreSQL support (libpq); it records in the local files only");
    return kExitStoreUnreachable;
}

}  // namespace

int PrepareSessionStore(const Args& args)
{
    const std::string address = ChosenStoreAddress(args);
    // An empty address or "local" runs on the local files; any other address fails, since no
    // server can be reached.
    return address.empty() || address == "local" ? kExitOk : NoServer();
}

std::shared_ptr<IRecordStore> SessionStore() { return nullptr; }
int RunStore(const Args&) { return NoServer(); }
int RunJob(const Args&) { return NoServer(); }
int RunRadio(const Args&) { return NoServer(); }
int RunBench(const Args&) { return NoServer(); }

}  // namespace k900::cli
