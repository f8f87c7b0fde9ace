/*
 * Keeps one store for the whole process, parented to the application, and starts a fresh store
 * whenever the configured address changes. News from the store's own thread reaches the event loop
 * through a shared NewsPost. The destructor clears the NewsPost target under its mutex, so news
 * that arrives late is dropped. News goes to every live listener; when no listener is alive it is
 * kept and later handed, queued, to the next one that registers.
 */
#include "WindowStore.h"

#include "ui/Profile.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>
#include <vector>

namespace k900 {

namespace {

// The news of the store's thread, posted to the event loop while the
// program's window store lives.
struct NewsPost {
    // Shared with the store's news callback, so the callback can outlive this object and still
    // find the target cleared under the lock.
    std::mutex mutex;
    QObject* target = nullptr;
};

class CWindowStore : public QObject {
public:
    CWindowStore() : QObject(QCoreApplication::instance()) { m_post->target = this; }
    ~CWindowStore() override
    {
        {
            std::lock_guard<std::mutex> lock(m_post->mutex);
            m_post->target = nullptr;
        }
        // A later Instance() call then makes a new object.
        s_instance = nullptr;
    }

    static CWindowStore& Instance()
    {
        if (!s_instance) s_instance = new CWindowStore;
        return *s_instance;
    }

    std::shared_ptr<IRecordStore> Store(const std::string& address)
    {
        // A failed start leaves m_store null, and later calls with the same address return null
        // without trying again.
        if (!m_started || address != m_address) {
            m_address = address;
            m_started = true;
            std::shared_ptr<NewsPost> post = m_post;
            m_store = StartWindowStore(address, [post](const std::string& text) {
                std::lock_guard<std::mutex> lock(post->mutex);
                if (!post->target) return;
                auto* self = static_cast<CWindowStore*>(post->target);
                QMetaObject::invokeMethod(self, [self, text] { self->Tell(Sentence(text)); }, Qt::QueuedConnection);
            });
        }
        return m_store;
    }

    void Listen(QObject* context, std::function<void(const QString&)> onNews)
    {
        m_listeners.emplace_back(context, std::move(onNews));
        // The backlog goes only to this new listener. It is queued, so it arrives after the caller
        // returns, and it is skipped if context dies first.
        const QStringList unheard = std::exchange(m_unheard, {});
        if (unheard.isEmpty()) return;
        QPointer<QObject> alive(context);
        auto tell = m_listeners.back().second;
        QMetaObject::invokeMethod(
            context,
            [alive, tell, unheard] {
                if (alive)
                    for (const QString& text : unheard) tell(text);
            },
            Qt::QueuedConnection);
    }

private:
    // The outbox's short news ("the store is away (...); ...") as a sentence.
    static QString Sentence(const std::string& text)
    {
        QString sentence = QString::fromStdString(text);
        // Example: "the store is away (timeout)" becomes "The store is away (timeout)."
        if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
        if (!sentence.endsWith(QLatin1Char('.'))) sentence += QLatin1Char('.');
        return sentence;
    }

    void Tell(const QString& text)
    {
        // Listeners whose context was destroyed are removed first, so a dead context neither hears
        // news nor counts as a listener.
        std::erase_if(m_listeners, [](const auto& listener) { return !listener.first; });
        if (m_listeners.empty()) m_unheard << text;
        for (const auto& listener : m_listeners) listener.second(text);
    }

    static inline CWindowStore* s_instance = nullptr;
    std::shared_ptr<NewsPost> m_post = std::make_shared<NewsPost>();
    std::string m_address;
    bool m_started = false;
    std::shared_ptr<IRecordStore> m_store;
    std::vector<std::pair<QPointer<QObject>, std::function<void(const QString&)>>> m_listeners;
    QStringList m_unheard;
};

}  // namespace

void UseWindowStore(RecorderOptions& options)
{
    const std::string address = StoreAddress().toStdString();
    // With no address, the options keep recording to the local files.
    if (address.empty()) return;
    std::shared_ptr<IRecordStore> store = CWindowStore::Instance().Store(address);
    if (!store) return;
    options.store = std::move(store);
    options.bench = BenchName();
    options.operatorName = LoginName();
}

void ListenToWindowStore(QObject* context, std::function<void(const QString&)> onNews)
{
    CWindowStore::Instance().Listen(context, std::move(onNews));
}

}  // namespace k900
