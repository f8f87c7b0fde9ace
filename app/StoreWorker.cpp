/*
 * Answers the Fleet window's store requests. Each request builds one StoreReply, fills it from the
 * store and emits it whether or not the store answered. Ready opens the store connection on first
 * use and keeps it; while it cannot be opened, every request tries again and carries the open
 * error in its reply.
 */
#include "StoreWorker.h"

namespace k900 {

bool CStoreWorker::Ready(StoreReply& reply)
{
    if (!m_store) {
        StoreFailure failure = StoreFailure::None;
        // The failure kind is not kept; only the error text reaches the reply, and m_store stays
        // null so the next request retries.
        m_store = CPgStore::Open(m_address, failure, reply.error);
    }
    if (m_store) reply.storeName = m_store->Name();
    return m_store != nullptr;
}

void CStoreWorker::LoadLists(const ListPage& radios, const ListPage& jobs)
{
    auto reply = std::make_shared<StoreReply>();
    reply->kind = StoreReply::Kind::Lists;
    reply->radioPage = radios;
    reply->jobPage = jobs;
    // The && chain stops at the first failed call, so error holds that call's text and the later
    // lists stay empty.
    if (Ready(*reply) && m_store->ListReferences(reply->references, reply->error) &&
        m_store->ListRadios(radios, reply->radios, reply->radioCounts, reply->error))
        m_store->ListJobs(jobs, reply->jobs, reply->jobCounts, reply->error);
    emit replied(reply);
}

void CStoreWorker::LoadHistory(std::int64_t radio)
{
    auto reply = std::make_shared<StoreReply>();
    reply->kind = StoreReply::Kind::History;
    reply->radio = radio;
    if (Ready(*reply)) m_store->RadioHistory(radio, reply->history, reply->error);
    emit replied(reply);
}

void CStoreWorker::Restore(std::int64_t radio, int version, const std::string& bench)
{
    auto reply = std::make_shared<StoreReply>();
    reply->kind = StoreReply::Kind::Restore;
    reply->radio = radio;
    reply->version = version;
    reply->bench = bench;
    if (Ready(*reply)) {
        reply->restore = AddRestoreJob(*m_store, radio, version, bench);
        // The restore job's own error text becomes the reply's error.
        reply->error = reply->restore.error;
    }
    emit replied(reply);
}

}  // namespace k900
