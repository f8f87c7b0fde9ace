// The workshop store the windows' sessions record in: the one StoreAddress()
// names, opened at the first record on a thread of its own and buffered by
// the outbox (store/SessionStore.h), so that no window waits on a server and
// a store that is away stops no session. With no store set, nothing changes:
// the ledger file, as always.
#pragma once

#include "store/SessionRecorder.h"

#include <QString>

#include <functional>

class QObject;

namespace k900 {

// With a store set: the recording goes to it, naming this machine as the
// bench and the login as the operator. Else the options stay as they are.
void UseWindowStore(RecorderOptions& options);

// What the store has to say (it could not be opened, it went away, it is
// back), on the event loop, for as long as context lives. What was said
// while nobody listened goes to the next listener.
void ListenToWindowStore(QObject* context, std::function<void(const QString&)> onNews);

// Opens the store at address for the windows; null when it cannot be had
// at all (onNews was told why). One file per build: with or without libpq.
std::shared_ptr<IRecordStore> StartWindowStore(const std::string& address,
                                               std::function<void(const std::string&)> onNews);

}  // namespace k900
