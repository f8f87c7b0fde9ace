/*
 * Builds the session store: a PostgreSQL store wrapped in an outbox-backed CBufferedStore. It is
 * opened either at once on the caller's thread or by a CBackgroundStore that retries. Both routes
 * go through OpenSessionStore, and a new buffered store flushes what earlier sessions left in the
 * outbox before it is handed out.
 */
#include "SessionStore.h"

#include "PgStore.h"

namespace k900 {

std::shared_ptr<CBufferedStore> BufferedSessionStore(std::shared_ptr<IRecordStore> store,
                                                     std::function<void(const std::string&)> onNews,
                                                     const std::filesystem::path& outbox)
{
    auto buffered = std::make_shared<CBufferedStore>(std::move(store), outbox);
    // onNews is set before Flush, so what the first flush reports reaches the caller.
    buffered->onNews = std::move(onNews);
    buffered->Flush();
    return buffered;
}

std::shared_ptr<CBufferedStore> OpenSessionStore(const std::string& address, StoreFailure& failure,
                                                 std::string& error, std::function<void(const std::string&)> onNews,
                                                 const std::filesystem::path& outbox)
{
    std::shared_ptr<CPgStore> store = CPgStore::Open(address, failure, error);
    // Failure and error were filled by Open; no buffered store is made for a store that did not
    // open.
    if (!store) return nullptr;
    return BufferedSessionStore(std::move(store), std::move(onNews), outbox);
}

std::shared_ptr<CBackgroundStore> StartSessionStore(const std::string& address,
                                                    std::function<void(const std::string&)> onNews,
                                                    const std::filesystem::path& outbox,
                                                    std::chrono::milliseconds retry)
{
    // Resolved once, so the opener and CBackgroundStore use the same outbox.
    const std::filesystem::path folder = outbox.empty() ? OutboxFolder() : outbox;
    // CBackgroundStore keeps the opener, so address, onNews and folder are copied into it; the
    // failure kind is not passed on, only the error text.
    auto open = [address, onNews, folder](std::string& error) {
        StoreFailure failure = StoreFailure::None;
        return OpenSessionStore(address, failure, error, onNews, folder);
    };
    return std::make_shared<CBackgroundStore>(std::move(open), std::move(onNews), folder, retry);
}

}  // namespace k900
