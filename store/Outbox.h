// Records on their way to a shared store: each is first written to a file
// of its own in a private folder, then sent; the file goes once the store has
// the record. A store that is away never holds up a radio session: the
// records wait, and reach the store when it is back. The store keeps a
// record once by its session id, so one sent twice (a crash between sending
// and removing the file) is still one.
#pragma once

#include "RecordStore.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace k900 {

std::filesystem::path OutboxFolder();   // <state>/k900/outbox

// A record as the outbox keeps it, and back (false for text that is none).
std::string OutboxText(const SessionRecord& record);
bool ParseOutboxText(const std::string& text, SessionRecord& record);

// Writes the record to a file of its own in the outbox folder (made private
// when it is not there). Empty, else why it could not be kept.
std::string KeepInOutbox(const std::filesystem::path& folder, const SessionRecord& record);
// How many records wait in the folder (0 when there is none).
int WaitingInOutbox(const std::filesystem::path& folder);

class CBufferedStore : public IRecordStore {
public:
    CBufferedStore(std::shared_ptr<IRecordStore> store, std::filesystem::path folder = {});

    // Kept in the outbox, then sent with whatever else waits there. Empty
    // when the record is safe (sent, or waiting); an error only when it
    // could not even be kept.
    std::string Record(const SessionRecord& record) override;
    bool ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                    std::string& error) override;
    std::string Name() const override { return m_store->Name(); }

    // Sends what waits; how many records still wait (-1: the folder cannot be read).
    int Flush();
    // Told when sending fails (once per outage) and when it works again.
    std::function<void(const std::string&)> onNews;

private:
    std::shared_ptr<IRecordStore> m_store;
    std::filesystem::path m_folder;
    std::mutex m_mutex;
    std::atomic<bool> m_failing{false};   // read by Record outside the lock
};

}  // namespace k900
