// Which store a command records in: --store URL, else K900_STORE, else the
// program's settings (Store/Address); none of them, or "local": the local
// files of today. A shared store is opened before any port is, so that a
// wrong address or a refused password stops the command before a radio
// hears a frame.
#pragma once

#include "Commands.h"

#include <memory>
#include <string>

namespace k900 {
class IRecordStore;
}

namespace k900::cli {

// The address chosen for this command; empty for the local files.
std::string ChosenStoreAddress(const Args& args);

// The login of the user running the command, and this machine's name (the
// bench a single command records as).
std::string OperatorName();
std::string HostName();

// For a command that records sessions: opens the chosen shared store (and
// sends what waits in the outbox). kExitOk, else the exit status after the
// message was said.
int PrepareSessionStore(const Args& args);
// The store the sessions of this command record in; null: the ledger file.
std::shared_ptr<IRecordStore> SessionStore();

int RunStore(const Args& args);
int RunJob(const Args& args);
int RunRadio(const Args& args);
int RunBench(const Args& args);

}  // namespace k900::cli
