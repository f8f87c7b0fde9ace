// A shared store for a program with windows. A record is kept in the outbox
// at once and sent from a thread of the store's own, which also opens the
// store: neither a slow connection nor a store that is away holds up a
// window or a radio session. The thread opens the store at the first record
// (sending what earlier sessions left waiting too), sends after every record,
// and while records wait it tries again every retry interval.
#pragma once

#include "Outbox.h"

#include <chrono>
#include <condition_variable>
#include <thread>

namespace k900 {

class CBackgroundStore : public IRecordStore {
public:
    // Opens the store behind the outbox folder, sending what waits there;
    // null with the reason when it cannot.
    using Opener = std::function<std::shared_ptr<CBufferedStore>(std::string& error)>;
    // onNews is told, from the store's thread, that the store could not be
    // opened (once), that it went away and that it is back.
    CBackgroundStore(Opener open, std::function<void(const std::string&)> onNews, std::filesystem::path folder = {},
                     std::chrono::milliseconds retry = std::chrono::seconds(15));
    ~CBackgroundStore() override;
    CBackgroundStore(const CBackgroundStore&) = delete;
    CBackgroundStore& operator=(const CBackgroundStore&) = delete;

    // Empty when the record is in the outbox; it is sent from the thread.
    std::string Record(const SessionRecord& record) override;
    // The store's ledger once it is open.
    bool ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                    std::string& error) override;
    // The store's name once it is open.
    std::string Name() const override;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    void Run();
    int Send();   // what still waits
    std::shared_ptr<CBufferedStore> Opened() const;
    void Tell(const std::string& text);

    Opener m_open;
    std::function<void(const std::string&)> m_onNews;
    std::filesystem::path m_folder;
    std::chrono::milliseconds m_retry;
    mutable std::mutex m_mutex;   // all below
    std::condition_variable m_wake;
    bool m_woken = false;
    bool m_stop = false;
    std::shared_ptr<CBufferedStore> m_store;
    bool m_toldClosed = false;   // the thread's own
    std::thread m_thread;
};

}  // namespace k900
