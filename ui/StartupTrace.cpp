/*
 * Prints start-up steps, each with the milliseconds since the first use of a shared clock, but
 * only when debug output of lcStartup is enabled. MarkReadyAfterFirstPaint attaches a watcher that
 * the window owns, and that watcher marks "ready" later.
 */
#include "StartupTrace.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace k900 {

// With QtWarningMsg as the default level, debug output stays off unless logging rules turn it on.
Q_LOGGING_CATEGORY(lcStartup, "k900.startup", QtWarningMsg)

namespace {

QElapsedTimer& Clock()
{
    static QElapsedTimer clock;
    // The first call starts the clock, so the times count from the first mark.
    if (!clock.isValid()) clock.start();
    return clock;
}

// Waits for the window's first paint, then for the event loop to run dry.
class CReadyWatch : public QObject {
public:
    explicit CReadyWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // A zero-delay timer runs only after the events already queued are handled, so "ready"
            // follows the first paint's backlog.
            QTimer::singleShot(0, this, [this] {
                StartupMark("ready");
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

void StartupMark(const char* step)
{
    if (!lcStartup().isDebugEnabled()) return;
    qCDebug(lcStartup, "%8.1f ms  %s", static_cast<double>(Clock().nsecsElapsed()) / 1e6, step);
}

void MarkReadyAfterFirstPaint(QWidget* window)
{
    if (lcStartup().isDebugEnabled()) new CReadyWatch(window);
}

}  // namespace k900
