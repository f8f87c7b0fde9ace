// A radio session in a window: the serial link, the session machine, and Qt
// timers. The receive thread's notification becomes a queued call into the
// event loop, delivered to the session registered for its message (the
// Program Window's or the Alignment Window's), as the alignment routing flag
// of the image chooses.
#pragma once

#include "link/RadioSession.h"
#include "link/SerialLink.h"
#include "store/SessionRecorder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>

class QTimer;
class QWidget;

namespace k900 {

class CQtSession : public QObject, public ISessionHost {
    Q_OBJECT
public:
    // message: kProgramWindowMessage or kAlignmentWindowMessage, the
    // notifications this session takes. Message boxes get parent.
    CQtSession(CRadioImage& image, int message, QWidget* parent);
    ~CQtSession() override;

    CRadioSession& Session() { return m_session; }
    // Backups and the trace of this window's sessions.
    CSessionRecorder& Recorder() { return m_recorder; }
    CSerialLink& Link() { return m_link; }

    std::function<QString()> portName;
    // Added below the message when the port could not be opened (why, and
    // what to do); empty for nothing.
    std::function<QString()> openFailureNote;
    std::function<void(const QString& text, bool replace)> onLog;
    std::function<void(const QString&)> onStatus;
    std::function<void(bool)> onButtons;
    std::function<void()> onProgress;
    std::function<void(SessionOutcome)> onFinished;
    // A backup or trace could not be stored (the session goes on).
    std::function<void(const QString&)> onRecordProblem;

    // ISessionHost
    int OpenLink() override;
    std::string PortName() const override;
    void CloseLink() override;
    void Send(const FrameBytes& frame) override;
    void StartTimer(int id, int ms) override;
    void StopTimer(int id) override;
    void SetLog(const std::string& text) override;
    void AppendLog(const std::string& text) override;
    void SetStatus(const std::string& text) override;
    void ShowError(const std::string& text, const std::string& caption) override;
    void SetButtonsEnabled(bool enabled) override;
    void ProgressChanged() override;
    void Finished(SessionOutcome outcome) override;

    // The receive thread's notification, on the event loop.
    void OnNotify(std::uint16_t notifyId);

private:
    QTimer* Timer(int id);
    QString m_openFailureLine;   // the port and why it did not open
    QString m_openFailureNote;

    QWidget* m_parent;
    int m_message;
    CSerialLink m_link;
    CRadioSession m_session;
    CSessionRecorder m_recorder;
    std::map<int, QTimer*> m_timers;
};

}  // namespace k900
