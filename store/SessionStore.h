// The workshop store radio sessions record in, the same for k900 and the
// windows: the PostgreSQL store at an address, behind the outbox, so that a
// store that is away never stops a session (its records wait and are sent
// once it is back, each once).
#pragma once

#include "BackgroundStore.h"
#include "PgConnection.h"

namespace k900 {

// The store behind the outbox folder (empty: OutboxFolder()), with what
// earlier sessions left waiting sent to it.
std::shared_ptr<CBufferedStore> BufferedSessionStore(std::shared_ptr<IRecordStore> store,
                                                     std::function<void(const std::string&)> onNews,
                                                     const std::filesystem::path& outbox = {});

// Opened here and now, for a command that must stop before any radio hears
// a frame when the store cannot be used: null with why and how it failed.
std::shared_ptr<CBufferedStore> OpenSessionStore(const std::string& address, StoreFailure& failure,
                                                 std::string& error, std::function<void(const std::string&)> onNews,
                                                 const std::filesystem::path& outbox = {});

// Opened on a thread of its own, and sent to from there, for a program whose
// window must not wait on a server (see CBackgroundStore).
std::shared_ptr<CBackgroundStore> StartSessionStore(const std::string& address,
                                                    std::function<void(const std::string&)> onNews,
                                                    const std::filesystem::path& outbox = {},
                                                    std::chrono::milliseconds retry = std::chrono::seconds(15));

}  // namespace k900
