/*
 * Sends session records to a store from a worker thread that opens the store only when needed.
 * Record writes to the outbox under m_mutex, sets m_woken and wakes the thread. Run sleeps until
 * the first record, then calls Send with the lock released. Send opens the store through m_open if
 * needed, publishes it in m_store under the mutex, where ReadLedger and Name pick it up through
 * Opened, and returns how many records still wait. The destructor sets m_stop and joins the
 * thread.
 */
#include "BackgroundStore.h"

namespace k900 {

// An empty folder argument means the default OutboxFolder().
CBackgroundStore::CBackgroundStore(Opener open, std::function<void(const std::string&)> onNews,
                                   std::filesystem::path folder, std::chrono::milliseconds retry)
    : m_open(std::move(open)), m_onNews(std::move(onNews)),
      m_folder(folder.empty() ? OutboxFolder() : std::move(folder)), m_retry(retry)
{
    // The thread starts only in the body, after every member, m_thread last, has been constructed.
    m_thread = std::thread([this] { Run(); });
}

CBackgroundStore::~CBackgroundStore()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_stop is set under the lock, so Run cannot check its predicate and then sleep past the
        // notification.
        m_stop = true;
    }
    m_wake.notify_all();
    // Waits for the thread, including a Send in progress, before the members it uses are
    // destroyed.
    m_thread.join();
}

std::string CBackgroundStore::Record(const SessionRecord& record)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The outbox write and the wake flag are both done under the mutex, so concurrent Record
        // calls write the outbox one at a time.
        if (std::string error = KeepInOutbox(m_folder, record); !error.empty()) return error;
        m_woken = true;
    }
    m_wake.notify_all();
    return {};
}

std::shared_ptr<CBufferedStore> CBackgroundStore::Opened() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy of the pointer taken under the lock, so the caller can use the store after
    // the lock is released.
    return m_store;
}

bool CBackgroundStore::ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                                  std::string& error)
{
    const std::shared_ptr<CBufferedStore> store = Opened();
    if (!store) {
        error = "the workshop store is not open";
        return false;
    }
    return store->ReadLedger(filter, entries, skipped, error);
}

std::string CBackgroundStore::Name() const
{
    const std::shared_ptr<CBufferedStore> store = Opened();
    return store ? store->Name() : std::string("the workshop store");
}

void CBackgroundStore::Tell(const std::string& text)
{
    if (m_onNews) m_onNews(text);
}

int CBackgroundStore::Send()
{
    std::shared_ptr<CBufferedStore> store = Opened();
    if (!store) {
        std::string error;
        // The store is opened without holding the mutex, so a slow connection does not block
        // Record.
        store = m_open(error);
        if (!store) {
            // m_toldClosed is touched only by the worker thread, so it needs no lock; the failure
            // message is given once per outage.
            if (!m_toldClosed)
                Tell("The workshop store could not be opened: " + error +
                     ". The sessions of this program are kept in the local files, and their records wait in " +
                     m_folder.string() +
                     " until the store can be reached. Check the store's address (K900_STORE, or Address in the "
                     "Store section of the settings; \"local\" for none) and that its server runs.");
            m_toldClosed = true;
            // The number still waiting tells Run to try again after m_retry.
            return WaitingInOutbox(m_folder);
        }
        // This is told only after an earlier failure was reported.
        if (m_toldClosed) Tell("The workshop store is open now; the records that waited are sent to it.");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_store = store;
    }
    return store->Flush();
}

void CBackgroundStore::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Opened at the first record: a program that records nothing never
    // connects, and what the opening has to say follows a session's own log.
    m_wake.wait(lock, [this] { return m_stop || m_woken; });
    while (!m_stop) {
        // The flag is cleared before unlocking, so a Record that arrives during Send sets it
        // again.
        m_woken = false;
        lock.unlock();
        const int waiting = Send();
        lock.lock();
        // A record arrived during Send, so send again at once without sleeping.
        if (m_woken) continue;
        // Nothing waits: sleep until the next record. Records wait (or the
        // folder cannot be read): try again later.
        if (waiting == 0) m_wake.wait(lock, [this] { return m_stop || m_woken; });
        else m_wake.wait_for(lock, m_retry, [this] { return m_stop || m_woken; });
    }
}

}  // namespace k900
