// The Fleet window's calls on the workshop store, off the window's thread:
// a server that is slow or away holds up no window. Requests run one after
// another on the worker's own thread; each answer comes back as a signal.
#pragma once

#include "store/PgStore.h"
#include "store/RestoreJob.h"

#include <QObject>

#include <memory>

namespace k900 {

// What the store answered to one request; error is empty when it answered.
struct StoreReply {
    enum class Kind { Lists, History, Restore };
    Kind kind = Kind::Lists;
    std::string error;
    std::string storeName;   // host, port, database and user; never a password
    std::vector<ReferenceInfo> references;
    std::vector<RadioInfo> radios;   // Lists: one page of each, as asked
    std::vector<JobInfo> jobs;
    ListPage radioPage, jobPage;
    ListCounts radioCounts, jobCounts;
    std::int64_t radio = 0;   // History and Restore: whose
    std::vector<HistoryEntry> history;
    int version = 0;          // Restore: the configuration put back
    std::string bench;        // Restore: the bench that is to write it; empty: any
    RestoreJob restore;
};

using StoreReplyPtr = std::shared_ptr<const StoreReply>;

class CStoreWorker : public QObject {
    Q_OBJECT
public:
    explicit CStoreWorker(std::string address) : m_address(std::move(address)) {}

    // On the worker's thread. The store is opened by the first of them (and
    // again by the next, after it could not be).
    void LoadLists(const ListPage& radios, const ListPage& jobs);
    void LoadHistory(std::int64_t radio);
    void Restore(std::int64_t radio, int version, const std::string& bench);

signals:
    void replied(k900::StoreReplyPtr reply);

private:
    bool Ready(StoreReply& reply);

    std::string m_address;
    std::unique_ptr<CPgStore> m_store;
};

}  // namespace k900

Q_DECLARE_METATYPE(k900::StoreReplyPtr)
