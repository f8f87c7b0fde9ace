/*
 * The Program Window runs Write, Read and Alignment sessions through a CQtSession whose callbacks
 * feed the log, the frame's status bar, the buttons and the progress bar. Write, Read and
 * Alignment each start a new record in the session's recorder before the session starts. When a
 * session ends, OnFinished tells the frame's change tracking and view what happened according to
 * the outcome. With "Verify after write" ticked, a finished write starts a read into m_readBack
 * and sets m_verifying, so that read's outcome goes to FinishVerify, which compares it with the
 * copy kept in m_sent.
 */
#include "ProgressDlg.h"

#include "ChangeTracker.h"
#include "MainFrm.h"
#include "QV30DAView.h"
#include "alignment/AsicDlg.h"
#include "image/DifferenceWords.h"
#include "image/RadioImage.h"
#include "qtlink/QtSession.h"
#include "fleet/Verification.h"
#include "link/WriteCheck.h"
#include "store/AtomicFile.h"
#include "ui/Profile.h"
#include "ui/UiServices.h"

#include <QCheckBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace k900 {

namespace {

// Dialog 150 is 225 x 130 dialog units in Tahoma 8, with a row below for
// saving the log.
constexpr int kWidth = 338;
constexpr int kHeight = 246;
// The progress bar, in pixels.
const QRect kBarFrame(QPoint(10, 152), QPoint(329, 162));
// The fill sits two pixels inside kBarFrame on each side: left 12 against 10, top 154 against 152,
// bottom 160 against 162.
constexpr int kBarLeft = 12;
constexpr int kBarTop = 154;
constexpr int kBarBottom = 160;
const QColor kBarBackground(240, 240, 255);
const QColor kWriteColour(250, 50, 10);
const QColor kReadColour(210, 250, 100);

}  // namespace

CProgressDlg::CProgressDlg(CMainFrame& frame, QWidget* parent) : QDialog(parent), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Program Window"));
    setObjectName(QStringLiteral("dialog150"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kWidth, kHeight);

    m_logEdit = new QPlainTextEdit(this);
    m_logEdit->setObjectName(QStringLiteral("log1076"));
    m_logEdit->setReadOnly(true);
    m_logEdit->setGeometry(10, 10, 318, 132);

    // Every button shares the row at y 174 and is 74 by 26. With auto-default off, the button that
    // has the focus does not become the default, so Enter does not press it.
    auto button = [this](const QString& text, const char* name, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 174, 74, 26);
        b->setAutoDefault(false);
        return b;
    };
    m_write = button(QStringLiteral("Write"), "write1078", 10);
    m_read = button(QStringLiteral("Read"), "read1077", 91);
    m_alignment = button(QStringLiteral("Alignment"), "alignment1360", 172);
    m_close = button(QStringLiteral("Close"), "close2", 254);
    connect(m_write, &QPushButton::clicked, this, &CProgressDlg::OnWrite);
    connect(m_read, &QPushButton::clicked, this, &CProgressDlg::OnRead);
    connect(m_alignment, &QPushButton::clicked, this, &CProgressDlg::OnAlignment);
    connect(m_close, &QPushButton::clicked, this, &CProgressDlg::reject);
    m_verify = new QCheckBox(QStringLiteral("Verify after write"), this);
    m_verify->setObjectName(QStringLiteral("verify"));
    m_verify->setGeometry(10, 212, 200, 22);
    // The box starts from the stored setting, which is off when nothing is stored, and each toggle
    // stores the new state at once.
    m_verify->setChecked(ProfileInt(QStringLiteral("Settings"), QStringLiteral("Verify after write"), 0) != 0);
    connect(m_verify, &QCheckBox::toggled, this, [](bool on) {
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Verify after write"), on ? 1 : 0);
    });
    m_saveLog = new QPushButton(QStringLiteral("Save Log..."), this);
    m_saveLog->setObjectName(QStringLiteral("saveLog"));
    m_saveLog->setGeometry(254, 210, 74, 26);
    m_saveLog->setAutoDefault(false);
    connect(m_saveLog, &QPushButton::clicked, this, &CProgressDlg::OnSaveLog);

    // The session works on the frame's own image. The port and the note are asked for through
    // functions, so a session uses the port chosen when it runs, not the one chosen when the
    // window was made.
    m_session = std::make_unique<CQtSession>(m_frame.Image(), kProgramWindowMessage, this);
    m_session->portName = [this] { return m_frame.SelectedPortName(); };
    m_session->openFailureNote = [this] { return m_frame.MissingPortNote(); };
    m_session->onLog = [this](const QString& text, bool replace) { AppendLog(text, replace); };
    m_session->onStatus = [this](const QString& text) { m_frame.SetStatusText(text); };
    m_session->onButtons = [this](bool enabled) { EnableButtons(enabled); };
    // Only the bar moves: painting the whole window for every frame took
    // time from the line.
    m_session->onProgress = [this] { update(kBarFrame); };
    m_session->onFinished = [this](SessionOutcome outcome) { OnFinished(outcome); };
    m_session->onRecordProblem = [this](const QString& text) { AppendLog(QStringLiteral("\r\n") + text, false); };
}

CProgressDlg::~CProgressDlg()
{
    // A session that may still be running is cancelled before m_session and the widgets its
    // callbacks use are destroyed.
    m_session->Session().Cancel();
}

CRadioSession& CProgressDlg::Session()
{
    return m_session->Session();
}

void CProgressDlg::OnWrite()
{
    m_session->Recorder().NewRecord();
    m_session->Session().StartWrite();
}

void CProgressDlg::OnRead()
{
    // A read replaces the configuration, so it asks first; a cancel or a failed save leaves
    // without starting anything. Write and Alignment do not ask.
    if (!m_frame.MayDiscardChanges()) return;
    m_session->Recorder().NewRecord();
    m_session->Session().StartRead();
}

void CProgressDlg::OnAlignment()
{
    m_session->Recorder().NewRecord();
    m_session->Session().StartAlignmentRead();
}

void CProgressDlg::reject()
{
    m_session->Session().Cancel();
    QDialog::reject();
}

// The log as shown, and below it the trace of the line, for a dealer to keep
// or send on.
void CProgressDlg::OnSaveLog()
{
    const QString path = Ui().SaveFileName(this, QString(), QStringLiteral("Log files (*.log);;All files (*)"),
                                           QStringLiteral("log"));
    if (path.isEmpty()) return;
    QString text = m_log;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The log is saved with "\n" line ends, then a blank line, then the recorder's trace.
    const QByteArray bytes = text.toUtf8() + "\n\n" + QByteArray::fromStdString(m_session->Recorder().TraceText());
    const std::string error = WriteFileAtomically(path.toStdString(), bytes.constData(), std::size_t(bytes.size()));
    // A non-empty string from WriteFileAtomically is the reason the write failed.
    if (!error.empty())
        ShowMessage(this, QStringLiteral("The log was not saved: %1").arg(QString::fromStdString(error)),
                    QStringLiteral("Error"), MsgIcon::Error);
}

void CProgressDlg::AppendLog(const QString& text, bool replace)
{
    // With replace, the session's text becomes the whole log; otherwise it is added to the end.
    // After either change the view scrolls to its last line.
    if (replace) m_log = text;
    else m_log += text;
    QString shown = m_log;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_logEdit->setPlainText(shown);
    m_logEdit->verticalScrollBar()->setValue(m_logEdit->verticalScrollBar()->maximum());
}

void CProgressDlg::EnableButtons(bool enabled)
{
    // Save Log and the verify box are not in this list, so they stay usable while a session runs.
    for (QPushButton* b : {m_write, m_read, m_close, m_alignment}) b->setEnabled(enabled);
}

void CProgressDlg::OnFinished(SessionOutcome outcome)
{
    // While a verify read runs, its outcome belongs to the read-back and not to the user's
    // commands.
    if (m_verifying) {
        FinishVerify(outcome);
        return;
    }
    if (outcome == SessionOutcome::Written) {
        // The radio holds the configuration now, verified or not.
        m_frame.Changes().Written();
        if (m_verify->isChecked()) {
            // The radio is read back into an image of its own; the program's
            // configuration stays as it is.
            m_sent.CopyIn(m_frame.Image().ImageData(), 0, 0, kImageSize);
            m_session->Recorder().HoldNextEntry();
            m_verifying = m_session->Session().StartVerifyRead(m_readBack);
            if (!m_verifying) m_session->Recorder().TakeHeldEntry();   // no read ran: nothing to record
        }
        return;
    }
    if (outcome == SessionOutcome::ReadDone) {
        // After a read, the view goes to the first tab and reloads its pages from the image. The
        // tracker records the read, and the window closes as accepted.
        m_frame.View()->SelectTab(0);
        m_frame.View()->ReloadPages();
        m_frame.Changes().ReadFromRadio();
        accept();
        return;
    }
    // Every other outcome may have changed the image. ConfigurationChanged adds an Undo step only
    // when the image differs from the last snapshot, so an outcome that changed nothing adds none.
    // The second call captures the edits made in the alignment window.
    m_frame.ConfigurationChanged();
    if (outcome == SessionOutcome::AlignmentRead) {
        OpenAlignmentWindow();
        m_frame.ConfigurationChanged();
    }
}

void CProgressDlg::FinishVerify(SessionOutcome outcome)
{
    // Cleared first, so the next outcome takes the normal path in OnFinished.
    m_verifying = false;
    const bool read = outcome == SessionOutcome::ReadDone;
    // The qualified name calls the free function, not this member. The read-back is passed only
    // when the read completed.
    const std::vector<Difference> differences = k900::FinishVerify(m_session->Recorder(), m_sent, read ? &m_readBack : nullptr);
    if (!read) return;   // the read has said why
    if (differences.empty()) {
        AppendLog(QStringLiteral("\r\nVerified."), false);
        return;
    }
    // For example, 25 differing lines show the first 20 in the message, followed by "and 5 more
    // (see Save Log)", while the log gets all 25.
    std::vector<std::string> lines = DescribeWriteDifferences(InPageWords(differences));
    QString listed;
    constexpr int kShown = 20;
    for (int i = 0; i < int(lines.size()) && i < kShown; ++i) listed += QString::fromStdString(lines[i]) + QLatin1Char('\n');
    if (int(lines.size()) > kShown) listed += QStringLiteral("and %1 more (see Save Log)\n").arg(int(lines.size()) - kShown);
    QString logged = QStringLiteral("\r\nVerify failed");
    for (const std::string& line : lines) logged += QStringLiteral("\r\n") + QString::fromStdString(line);
    AppendLog(logged, false);
    ShowMessage(this,
                QStringLiteral("The transceiver holds other values than were written:\n") + listed +
                    QStringLiteral("Write the configuration again; if it fails again, the transceiver needs service."),
                QStringLiteral("Error"), MsgIcon::Error);
}

void CProgressDlg::OpenAlignmentWindow()
{
    // The alignment window runs modally on the frame's image and looks up the port and the
    // missing-port note the same way the session does.
    CAsicDlg alignment(m_frame.Image(), [this] { return m_frame.SelectedPortName(); }, this);
    alignment.SetOpenFailureNote([this] { return m_frame.MissingPortNote(); });
    Ui().RunModal(alignment);
}

void CProgressDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(kBarBackground);
    // The outline is drawn one pixel smaller because a pen-drawn rectangle covers one pixel more
    // to the right and below.
    painter.drawRect(kBarFrame.adjusted(0, 0, -1, -1));
    const CRadioSession& s = m_session->Session();
    const int x = s.ProgressX();
    // ProgressX is the fill's right edge in pixels. For example, x = 100 fills columns 12 to 99
    // and rows 154 to 159, in the write colour or the read colour. At x of 12 or less, nothing is
    // filled.
    if (x > kBarLeft)
        painter.fillRect(QRect(QPoint(kBarLeft, kBarTop), QPoint(x - 1, kBarBottom - 1)),
                         s.ProgressIsWrite() ? kWriteColour : kReadColour);
}

}  // namespace k900
