#include "ChangeTracker.h"

#include "MainFrm.h"
#include "QV30DAView.h"
#include "image/ChangeSummary.h"
#include "image/RadioImage.h"
#include "pages/channels/ChannelDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

namespace k900 {

namespace {

constexpr int kRetryMs = 100;

ChangeSummary Summary(const CImageHistory::Snapshot& before, const CImageHistory::Snapshot& after)
{
    CRadioImage a;
    CRadioImage b;
    a.CopyIn(before.data(), 0, 0, kImageSize);
    b.CopyIn(after.data(), 0, 0, kImageSize);
    return SummariseChange(a, b);
}

// The tab that shows an area; -1 for none (the header).
int TabOfArea(SettingArea area)
{
    switch (area) {
    case SettingArea::Header: return -1;
    case SettingArea::Groups:
    case SettingArea::Channels: return CQV30DAView::kTabChannel;
    case SettingArea::Option1: return CQV30DAView::kTabOption1;
    case SettingArea::Option2: return CQV30DAView::kTabOption2;
    case SettingArea::Keys: return CQV30DAView::kTabKeySetting;
    case SettingArea::Dtmf: return CQV30DAView::kTabDtmf;
    case SettingArea::TwoTone: return CQV30DAView::kTabTwoTone;
    case SettingArea::FiveTone:
    case SettingArea::UserTones: return CQV30DAView::kTabFiveTone;
    }
    return -1;
}

// The one tab that shows all of a change; -1 when none does.
int TabOf(const ChangeSummary& change)
{
    int tab = -1;
    for (SettingArea area : change.areas) {
        const int shown = TabOfArea(area);
        if (shown < 0 || (tab >= 0 && shown != tab)) return -1;
        tab = shown;
    }
    return tab;
}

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
    m_sources = {{m_history.CurrentDocument(), Source{}}};
    m_written.clear();
    Update();
}

void CChangeTracker::StartFile(const QString& path)
{
    m_history.Reset(SavedImage().data());
    m_sources = {{m_history.CurrentDocument(), Source{QFileInfo(path).absoluteFilePath(), Origin::File}}};
    m_written.clear();
    Update();
}

void CChangeTracker::Saved(const QString& path)
{
    Kept();
    m_sources[m_history.CurrentDocument()] = Source{QFileInfo(path).absoluteFilePath(), Origin::File};
    Update();
}

void CChangeTracker::Written()
{
    // The write clears and recomputes a few bytes as it sends the image: part
    // of the step that was written, not an edit of its own.
    const bool wasKept = m_history.IsKept(m_history.Current().data());
    m_history.ReplaceCurrent(SavedImage().data());
    if (wasKept) m_history.MarkKept(m_history.Current().data());
    m_written = m_history.Current();
    Update();
}

void CChangeTracker::StartDocument(Origin origin)
{
    // Saving it must not replace the file that was open before by mistake.
    m_sources[m_history.StartDocument(SavedImage().data())] = Source{QString(), origin};
    Update();
}

void CChangeTracker::ClearedToUntitled()
{
    StartDocument(Origin::New);
}

const CChangeTracker::Source& CChangeTracker::CurrentSource() const
{
    static const Source kNone;
    const auto it = m_sources.find(m_history.CurrentDocument());
    return it == m_sources.end() ? kNone : it->second;
}

QString CChangeTracker::Path() const
{
    return CurrentSource().path;
}

void CChangeTracker::Kept()
{
    // The save recomputes a few bytes (copies of the header and the scan
    // list): part of the step that was saved, not a step of its own.
    m_history.ReplaceCurrent(SavedImage().data());
    m_history.MarkKept(m_history.Current().data());
}

void CChangeTracker::ReadFromRadio()
{
    StartDocument(Origin::Radio);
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
    const CImageHistory::Snapshot from = m_history.Current();
    if (const CImageHistory::Snapshot* snapshot = m_history.Undo()) Restore(*snapshot, from);
}

void CChangeTracker::Redo()
{
    m_frame.EndInPlaceEdits();
    Capture();
    const CImageHistory::Snapshot from = m_history.Current();
    if (const CImageHistory::Snapshot* snapshot = m_history.Redo()) Restore(*snapshot, from);
}

QString CChangeTracker::StepName(bool redo) const
{
    const CImageHistory::Snapshot* other = redo ? m_history.Next() : m_history.Previous();
    if (!other) return {};
    const ChangeSummary summary = Summary(*other, m_history.Current());
    if (!summary.name.empty()) return QString::fromStdString(summary.name);
    const int tab = TabOf(summary);
    return tab < 0 ? QString() : m_frame.View()->Tabs()->tabText(tab).trimmed();
}

void CChangeTracker::Restore(const CImageHistory::Snapshot& snapshot, const CImageHistory::Snapshot& from)
{
    CQV30DAView& view = *m_frame.View();
    auto* channels = qobject_cast<CChannelDlg*>(m_frame.PageObjects()[CQV30DAView::kTabChannel]);
    const ChangeSummary change = Summary(from, snapshot);
    const int changedTab = TabOf(change);
    const int tab = changedTab >= 0 ? changedTab : view.CurrentTab();
    const int group = change.group >= 0 ? change.group + 1 : channels ? channels->CurrentGroup() : 0;

    m_restoring = true;
    CRadioImage& image = m_frame.Image();
    image.CopyIn(snapshot.data(), 0, 0, kImageSize);
    view.ReloadPages();
    // The page of the change comes into view, at the group it changed;
    // otherwise the page that was in view stays.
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
    switch (CurrentSource().origin) {
    case Origin::New: name = QStringLiteral("Untitled"); break;
    case Origin::File: name = QFileInfo(CurrentSource().path).fileName(); break;
    case Origin::Radio: name = QStringLiteral("Read from radio"); break;
    }
    if (m_modified) name += QStringLiteral(" (modified)");
    if (m_onRadio) name += QStringLiteral(", written to radio");
    return name;
}

void CChangeTracker::Update()
{
    m_modified = !m_history.IsKept(m_history.Current().data());
    m_onRadio = !m_written.empty() && m_written == m_history.Current();
    emit Changed();
}

// --- taking snapshots by themselves -------------------------------------------------

bool CChangeTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key comes to the window first and then to the widget with the
        // focus: the widget's turn decides.
        if (watched->isWidgetType() && !TypesIntoField(watched, *static_cast<QKeyEvent*>(event))) Schedule();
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
