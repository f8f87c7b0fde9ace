#include "ChangeTracker.h"

#include "MainFrm.h"
#include "QV30DAView.h"
#include "image/RadioImage.h"
#include "pages/channels/ChannelDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

namespace k900 {

namespace {

constexpr int kRetryMs = 100;

// Keys that only add to the text of a field: the entry is taken when it ends
// (Enter, Tab, leaving the field), not at every character.
bool TypesIntoField(QObject* watched, const QKeyEvent& key)
{
    if (!qobject_cast<QLineEdit*>(watched) && !qobject_cast<QAbstractSpinBox*>(watched)) return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return false;
    default: return true;
    }
}

}  // namespace

CChangeTracker::CChangeTracker(CMainFrame& frame)
    : QObject(&frame), m_frame(frame), m_history(kImageSize, kUndoDepth)
{
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &CChangeTracker::CaptureWhenIdle);
    qApp->installEventFilter(this);
}

CChangeTracker::~CChangeTracker()
{
    qApp->removeEventFilter(this);
}

CImageHistory::Snapshot CChangeTracker::SavedImage()
{
    return m_frame.View()->PagesImage();
}

void CChangeTracker::StartNew()
{
    m_history.Reset(SavedImage().data());
    m_path.clear();
    m_origin = Origin::New;
    Update();
}

void CChangeTracker::StartFile(const QString& path)
{
    m_history.Reset(SavedImage().data());
    m_path = QFileInfo(path).absoluteFilePath();
    m_origin = Origin::File;
    Update();
}

void CChangeTracker::Saved(const QString& path)
{
    Kept();
    m_path = QFileInfo(path).absoluteFilePath();
    m_origin = Origin::File;
    Update();
}

void CChangeTracker::Written()
{
    Kept();
    Update();
}

void CChangeTracker::Kept()
{
    // The save and the write recompute a few bytes (copies of the header and
    // the scan list): part of the step that was saved, not a step of their own.
    m_history.ReplaceCurrent(SavedImage().data());
    m_history.MarkKept(m_history.Current().data());
}

void CChangeTracker::ReadFromRadio()
{
    Capture();
    m_history.MarkKept(m_history.Current().data());
    // Saving it must not replace the file that was open before by mistake.
    m_path.clear();
    m_origin = Origin::Radio;
    Update();
}

void CChangeTracker::Capture()
{
    if (m_restoring) return;
    m_history.Record(SavedImage().data());
    Update();
}

void CChangeTracker::Replace(const std::uint8_t* bytes)
{
    Capture();
    m_frame.Image().CopyIn(bytes, 0, 0, kImageSize);
    m_frame.View()->ReloadPages();
    Capture();
}

void CChangeTracker::Undo()
{
    m_frame.EndInPlaceEdits();
    Capture();
    if (const CImageHistory::Snapshot* snapshot = m_history.Undo()) Restore(*snapshot);
}

void CChangeTracker::Redo()
{
    m_frame.EndInPlaceEdits();
    Capture();
    if (const CImageHistory::Snapshot* snapshot = m_history.Redo()) Restore(*snapshot);
}

void CChangeTracker::Restore(const CImageHistory::Snapshot& snapshot)
{
    CQV30DAView& view = *m_frame.View();
    auto* channels = qobject_cast<CChannelDlg*>(m_frame.PageObjects()[CQV30DAView::kTabChannel]);
    const int tab = view.CurrentTab();
    const int group = channels ? channels->CurrentGroup() : 0;

    m_restoring = true;
    CRadioImage& image = m_frame.Image();
    image.CopyIn(snapshot.data(), 0, 0, kImageSize);
    view.ReloadPages();
    // The page that was in view stays in view.
    if (channels && group != channels->CurrentGroup() && image.GroupCapacity(group) > 0) channels->SelectGroup(group);
    view.SelectTab(tab);
    m_restoring = false;
    // Showing a step may settle a byte or two (a header flag): that is the step.
    m_history.ReplaceCurrent(SavedImage().data());
    Update();
}

bool CChangeTracker::IsModified()
{
    m_modified = !m_history.IsKept(SavedImage().data());
    return m_modified;
}

QString CChangeTracker::StatusText() const
{
    QString name;
    switch (m_origin) {
    case Origin::New: name = QStringLiteral("Untitled"); break;
    case Origin::File: name = QFileInfo(m_path).fileName(); break;
    case Origin::Radio: name = QStringLiteral("Read from radio"); break;
    }
    return m_modified ? name + QStringLiteral(" (modified)") : name;
}

void CChangeTracker::Update()
{
    m_modified = !m_history.IsKept(m_history.Current().data());
    emit Changed();
}

// --- taking snapshots by themselves -------------------------------------------------

bool CChangeTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!TypesIntoField(watched, *static_cast<QKeyEvent*>(event))) Schedule();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::FocusOut:
        Schedule();
        break;
    case QEvent::Hide:
        if (qobject_cast<QDialog*>(watched)) Schedule();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CChangeTracker::Schedule()
{
    if (m_scheduled) return;
    m_scheduled = true;
    // After the event has done its work.
    QTimer::singleShot(0, this, &CChangeTracker::CaptureWhenIdle);
}

void CChangeTracker::CaptureWhenIdle()
{
    m_scheduled = false;
    // A dialog still open may hold a change half done (a group table before
    // its channels have moved): wait until it has closed and its opener is
    // through.
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1 || m_restoring) {
        m_retry->start();
        return;
    }
    Capture();
}

}  // namespace k900
