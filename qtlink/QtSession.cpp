/*
 * Hosts a CRadioSession in a window by implementing ISessionHost over a CSerialLink, Qt timers
 * kept per id, and std::function callbacks that the window sets. A receive thread calls the link's
 * notify callback, which queues a call to one shared notifier on the event loop. The notifier
 * looks up the session registered for that message and calls its OnNotify, which tells the session
 * that data arrived. OpenLink stores why a port failed to open, and the next ShowError adds that
 * text to its message.
 */
#include "QtSession.h"
#include "WindowStore.h"

#include "link/PortAccess.h"
#include "ui/UiServices.h"

#include <QCoreApplication>
#include <QTimer>

namespace k900 {

namespace {

// The window's recording: the local files, or the workshop store when one is set.
RecorderOptions WindowRecording()
{
    RecorderOptions options;
    UseWindowStore(options);
    return options;
}

// Lives on the event loop's thread; the receive threads post to it.
class CLinkNotifier : public QObject {
public:
    // Holds one session per message; a session created later for the same message takes the entry
    // over.
    std::map<int, QPointer<CQtSession>> targets;

    void Deliver(int message, std::uint16_t notifyId)
    {
        const auto it = targets.find(message);
        // The QPointer is null once its session is gone, so a notification still queued for it is
        // dropped.
        if (it != targets.end() && it->second) it->second->OnNotify(notifyId);
    }
};

// It is never deleted and has no parent, so queued calls that captured it always reach a live
// object.
CLinkNotifier* g_notifier = nullptr;

// Made on the event loop's thread before any link opens.
CLinkNotifier& Notifier()
{
    // The object belongs to the thread that first calls here, and queued Deliver calls run on that
    // thread.
    if (!g_notifier) g_notifier = new CLinkNotifier;
    return *g_notifier;
}

}  // namespace

// m_link is declared before m_session, so its queue exists when the session is built from it. The
// parent widget is kept only for message boxes and does not own this object.
CQtSession::CQtSession(CRadioImage& image, int message, QWidget* parent)
    : QObject(nullptr), m_parent(parent), m_message(message), m_session(image, m_link.Queue(), *this),
      m_recorder(WindowRecording())
{
    m_session.SetObserver(&m_recorder);
    m_recorder.onProblem = [this](const std::string& text) {
        if (onRecordProblem) onRecordProblem(QString::fromStdString(text));
    };
    ListenToWindowStore(this, [this](const QString& text) {
        if (onRecordProblem) onRecordProblem(text);
    });
    CLinkNotifier* notifier = &Notifier();
    notifier->targets[message] = this;
    // The callback captures the notifier rather than this, so a post made after this session is
    // destroyed finds no target and does nothing.
    m_link.SetNotify([notifier](int msg, std::uint16_t id) {
        QMetaObject::invokeMethod(notifier, [notifier, msg, id] { notifier->Deliver(msg, id); }, Qt::QueuedConnection);
    });
}

CQtSession::~CQtSession()
{
    m_link.Close();
    auto& targets = Notifier().targets;
    const auto it = targets.find(m_message);
    // The entry is erased only if it still belongs to this session; a newer session for the same
    // message keeps its own.
    if (it != targets.end() && it->second == this) targets.erase(it);
}

void CQtSession::OnNotify(std::uint16_t)
{
    m_session.OnDataArrived();
}

int CQtSession::OpenLink()
{
    const QString name = portName ? portName() : QString();
    m_recorder.SetPort(name.toStdString());
    // Cleared first, so text from an earlier failure never joins a later error.
    m_openFailureLine.clear();
    m_openFailureNote.clear();
    if (m_link.Open(name.toStdString(), kBaudRate, kNotifyId)) return 0;
    m_openFailureLine = name.isEmpty() ? QStringLiteral("No port is chosen: choose one in the COM Port menu.")
                                       : QString(name + QStringLiteral(": ") +
                                                 QString::fromStdString(PortOpenProblem(m_link.LastError())));
    m_openFailureNote = openFailureNote ? openFailureNote() : QString();
    // Returns zero when the port opened, and otherwise the link's error code.
    return m_link.LastError();
}

std::string CQtSession::PortName() const
{
    return portName ? portName().toStdString() : std::string();
}

void CQtSession::CloseLink()
{
    m_link.Close();
}

void CQtSession::Send(const FrameBytes& frame)
{
    m_link.Write(frame.data(), static_cast<int>(frame.size()));
}

QTimer* CQtSession::Timer(int id)
{
    QTimer*& timer = m_timers[id];
    if (!timer) {
        // Each id gets one single-shot timer, made on first use and owned by this object; start
        // restarts it if it is already running.
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] { m_session.OnTimer(id); });
    }
    return timer;
}

void CQtSession::StartTimer(int id, int ms)
{
    Timer(id)->start(ms);
}

void CQtSession::StopTimer(int id)
{
    // An id that was never started has no timer, so stopping it does nothing and creates nothing.
    if (const auto it = m_timers.find(id); it != m_timers.end()) it->second->stop();
}

void CQtSession::SetLog(const std::string& text)
{
    if (onLog) onLog(QString::fromStdString(text), true);
}

void CQtSession::AppendLog(const std::string& text)
{
    if (onLog) onLog(QString::fromStdString(text), false);
}

void CQtSession::SetStatus(const std::string& text)
{
    if (onStatus) onStatus(QString::fromStdString(text));
}

void CQtSession::ShowError(const std::string& text, const std::string& caption)
{
    QString shown = QString::fromStdString(text);
    // Below the first line of "Failed to open COM port.": which port, and why.
    if (!m_openFailureLine.isEmpty()) {
        const qsizetype end = shown.indexOf(QLatin1Char('\n'));
        // Example: "Failed to open COM port.\nRetry?" becomes "Failed to open COM port.\nCOM3:
        // reason\nRetry?"; a text with no newline gets the line at its end.
        shown.insert(end < 0 ? shown.size() : end, QLatin1Char('\n') + m_openFailureLine);
    }
    if (!m_openFailureNote.isEmpty()) shown += QStringLiteral("\n\n") + m_openFailureNote;
    // The texts are consumed here, so only the first error after a failed open carries them.
    m_openFailureLine.clear();
    m_openFailureNote.clear();
    ShowMessage(m_parent, shown, QString::fromStdString(caption), MsgIcon::Error);
}

void CQtSession::SetButtonsEnabled(bool enabled)
{
    if (onButtons) onButtons(enabled);
}

void CQtSession::ProgressChanged()
{
    if (onProgress) onProgress();
}

void CQtSession::Finished(SessionOutcome outcome)
{
    if (onFinished) onFinished(outcome);
}

}  // namespace k900
