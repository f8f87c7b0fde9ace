/*
 * Builds the programmer's main window: menus, toolbar, status bar, the tab pages and the central
 * view, and the change tracker that gives undo, redo and the modified state. Commands are QActions
 * kept in m_actions by command number. Every action first ends any open cell edit, then runs its
 * handler in the view, the report or text commands, or here. The chosen serial port is followed by
 * name through a 1.5 s poll that rebuilds the COM Port menu. An application-wide key filter
 * supplies tab switching and the undo and redo keys.
 */
#include "MainFrm.h"

#include "ChangeTracker.h"
#include "LockKeys.h"
#include "FleetDlg.h"
#include "ProgressDlg.h"
#include "store/XdgFolders.h"
#include "ui/Profile.h"
#include "QV30DAView.h"
#include "ConfigTextCommands.h"
#include "ReportCommands.h"
#include "Resource.h"
#include "ToolbarIcons.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "link/PortList.h"
#include "link/PrivateFolder.h"
#include "report/ConfigurationReport.h"
#include "pages/channels/AutoChannelEntry.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/options/OptionDlg.h"
#include "pages/options/OptionDlg2.h"
#include "pages/options/ProgrammableKeyDlg.h"
#include "pages/signaling/2ToneDlg.h"
#include "pages/signaling/5ToneDlg.h"
#include "pages/signaling/DTMFDlg.h"
#include "ui/FittedImages.h"
#include "ui/StartupTrace.h"
#include "ui/TabPage.h"
#include "ui/GridEditor.h"
#include "ui/UiServices.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace k900 {

namespace {

// Profile section and keys under which the chosen port's index and name are stored.
const QString kSettings = QStringLiteral("Settings");
const QString kComPort = QStringLiteral("COM Port");
const QString kComPortName = QStringLiteral("COM Port Name");
// Index used when the profile holds no port index yet.
constexpr int kDefaultPortIndex = 1;
// Period of the port poll; a port plugged in shows in the menu within this time.
constexpr int kPortPollMs = 1500;

QStringList PresentPorts()
{
    QStringList ports;
    for (const std::string& port : ListSerialPorts()) ports << QString::fromStdString(port);
    return ports;
}

// The port, and the name udev gives its cable where there is one, so that a
// dealer recognises the cable.
QString PortMenuText(const QString& port)
{
    // An empty result means no by-id name, and then the port alone is shown.
    const std::string byId = ByIdName(port.toStdString());
    QString text = byId.empty() ? port : QStringLiteral("%1 (%2)").arg(port, QString::fromStdString(byId));
    // A single & in a menu text marks a mnemonic, so each is doubled to show as itself: "a&b"
    // becomes "a&&b".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

QString DatePaneText()
{
    // The date text is decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(CurrentDateText().c_str());
}

CMainFrame::CMainFrame(QWidget* parent, NewConfigurationAhead* ahead) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("KORVA K900 SERIES PROGRAMMER"));
    setObjectName(QStringLiteral("mainFrame"));

    CreateMenus();
    CreateToolBar();
    StartupMark("menus, toolbar");
    CreateStatusBar();
    StartupMark("status bar (the fonts' first use)");

    // The initial configuration: a new QV30DB, group 1 with 16 slots, with
    // every setting at the value its page starts with, so that a page not
    // made yet needs nothing saved. The model is known before the pages are
    // made, so that each page sets its defaults once, with the model's lists.
    if (ahead && ahead->valid()) {
        // The configuration made ahead is copied over the whole image, offset 0 for kImageSize
        // bytes, in place of building one here.
        const std::vector<std::uint8_t> made = ahead->get();
        Image().CopyIn(made.data(), 0, 0, kImageSize);
#ifdef __GLIBC__
        // malloc_trim(0) hands the freed heap memory back to the system.
        malloc_trim(0);   // the thread's own heap, all free now
#endif
    } else {
        MakeNewConfiguration(Image(), kQV30DB);
    }

    // m_portNames always holds kMaxComPorts entries, empty where no port is, so BuildComPortMenu
    // and SelectPort can index any slot.
    for (int j = 0; j < cmd::kMaxComPorts; ++j) m_portNames << QString();
    m_lastPolledPorts = PresentPorts();
    BuildComPortMenu(m_lastPolledPorts);
    m_selectedPortIndex = ProfileInt(kSettings, kComPort, kDefaultPortIndex);
    // A stored index outside the menu's range falls back to the first entry.
    if (m_selectedPortIndex < 0 || m_selectedPortIndex >= cmd::kMaxComPorts) m_selectedPortIndex = 0;
    m_selectedPortName = ProfileString(kSettings, kComPortName, QString());
    // The first menu build ran before the stored index and name were read.
    OnDeviceChange(m_lastPolledPorts);  // again, for the check mark
    StartupMark("ports");

    m_recentFiles.Load();
    RefreshRecentFileMenu();

    // The channel page exists before the view. Page() places a page in the view only once m_view
    // is set, so pages made after this point are placed as they are created.
    CreatePages();
    StartupMark("pages made");
    m_view = new CQV30DAView(*this, this);
    m_reports = std::make_unique<CReportCommands>(*this);
    m_configText = std::make_unique<CConfigTextCommands>(*this);
    setCentralWidget(m_view);
    StartupMark("main form made");
    m_view->OnInitialUpdate();
    StartupMark("tabs filled");
    // The tracker is made after the tabs are filled, so its starting state is the finished initial
    // configuration. ConfigurationChanged, IsModified, the undo commands and the other methods
    // that use m_changes need it to exist.
    m_changes = new CChangeTracker(*this);
    connect(m_changes, &CChangeTracker::Changed, this, &CMainFrame::OnChangesChanged);
    m_changes->StartNew();
    StartupMark("changes tracked");

    // Linux has no device-change broadcast: look for ports coming and going.
    m_portPoll = new QTimer(this);
    connect(m_portPoll, &QTimer::timeout, this, &CMainFrame::PollPorts);
    m_portPoll->start(kPortPollMs);

    // Installed on the whole application so that key presses aimed at any child field pass through
    // eventFilter first; the destructor removes it.
    qApp->installEventFilter(this);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        if (size.width() == 1280 || size.width() == 1024) {
            // 873 x 580 centred: 436 and 290 are half of 873 (rounded down) and of 580. On a 1280
            // x 1024 screen this moves the window to (204, 222).
            resize(873, 580);
            move(size.width() / 2 - 436, size.height() / 2 - 290);
        } else {
            // Other screens keep the system's placement, only at a larger size.
            resize(1000, 680);
        }
    }
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
}

void CMainFrame::CreatePages()
{
    // The page in view first is made now; the others when first shown or
    // needed.
    m_channelPage = new CChannelDlg(*this);
    // Slot 0 is filled here, so Page(0) returns the channel page and never reaches the switch.
    m_pages[0] = m_channelPage;
    StartupMark("  Channel");
}

CTabPage* CMainFrame::Page(int tab)
{
    // A reference into the array, so assigning in the switch also caches the page for later calls.
    CTabPage*& page = m_pages[static_cast<std::size_t>(tab)];
    if (page) return page;
    // Made with its defaults, which is what it holds until the pages are
    // loaded from an image; every load makes all pages first.
    switch (tab) {
    case CQV30DAView::kTabOption1: page = new COptionDlg(*this); break;
    case CQV30DAView::kTabOption2: page = new COptionDlg2(*this); break;
    case CQV30DAView::kTabKeySetting: page = new CProgrammableKeyDlg(*this); break;
    case CQV30DAView::kTabDtmf: page = new CDTMFDlg(*this); break;
    case CQV30DAView::kTabTwoTone: page = new C2ToneDlg(*this); break;
    case CQV30DAView::kTabFiveTone: page = new C5ToneDlg(*this); break;
    // A tab without a case leaves its slot empty and yields nullptr.
    default: return nullptr;
    }
    // m_view is null while the constructor runs, before the view exists.
    if (m_view) m_view->PlacePage(tab, page);
    return page;
}

std::array<CTabPage*, 7> CMainFrame::PageObjects()
{
    // Calls Page for every slot, so all pages exist before the copy of the array is returned.
    for (int tab = 0; tab < static_cast<int>(m_pages.size()); ++tab) Page(tab);
    return m_pages;
}

// --- actions, menus, toolbar, status bar -------------------------------------

QAction* CMainFrame::AddAction(QMenu* menu, int command, const QString& text, const QString& prompt)
{
    auto* action = new QAction(text, this);
    action->setData(command);
    if (!prompt.isEmpty()) {
        // The prompt's first line becomes the status-bar tip and its second the tooltip; with no
        // second line both use the first. "Create a new document\nNew" gives the tip "Create a new
        // document" and the tooltip "New".
        const QStringList parts = prompt.split(QLatin1Char('\n'));
        action->setStatusTip(parts.value(0));
        action->setToolTip(parts.value(1, parts.value(0)));
    }
    // The map holds one action per command. Adding a command again replaces the entry, and the
    // recent-file and port menus erase theirs before rebuilding.
    m_actions[command] = action;
    if (menu) menu->addAction(action);
    // Connected before the command's own handler, so that it runs first.
    connect(action, &QAction::triggered, this, &CMainFrame::EndInPlaceEdits);
    return action;
}

void CMainFrame::EndInPlaceEdits()
{
    // A toolbar button or a menu takes no focus from a cell's editor, so the
    // entry would end only later, in whatever configuration is open then.
    for (CGridEditor* editor : findChildren<CGridEditor*>()) editor->Finish();
}

QAction* CMainFrame::Action(int command) const
{
    const auto it = m_actions.find(command);
    // Returns null for a command not added yet. The toolbar and the status bar dereference the
    // result, so CreateMenus must run before them.
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* a = AddAction(m_fileMenu, cmd::kNew, QStringLiteral("&New"), QStringLiteral("Create a new document\nNew"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(a, &QAction::triggered, this, [this] { m_view->OnFileNew(); });
    a = AddAction(m_fileMenu, cmd::kOpen, QStringLiteral("&Open..."), QStringLiteral("Open an existing document\nOpen"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(a, &QAction::triggered, this, [this] { m_view->OnFileOpen(); });
    a = AddAction(m_fileMenu, cmd::kSave, QStringLiteral("&Save"), QStringLiteral("Save the active document\nSave"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(a, &QAction::triggered, this, [this] { m_view->OnFileSave(); });
    a = AddAction(m_fileMenu, cmd::kSaveAs, QStringLiteral("Save &As..."),
                  QStringLiteral("Save the active document with a new name\nSave As"));
    connect(a, &QAction::triggered, this, [this] { m_view->OnFileSave(); });
    m_fileMenu->addSeparator();
    a = AddAction(m_fileMenu, cmd::kPrint, QStringLiteral("&Print..."), QStringLiteral("Print the active document\nPrint"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(a, &QAction::triggered, this, [this] { m_reports->OnFilePrint(); });
    a = AddAction(m_fileMenu, cmd::kPrintPreview, QStringLiteral("Print Pre&view"),
                  QStringLiteral("Display full pages\nPrint Preview"));
    connect(a, &QAction::triggered, this, [this] { m_reports->OnFilePrintPreview(); });
    a = AddAction(m_fileMenu, cmd::kPrintSetup, QStringLiteral("P&rint Setup..."),
                  QStringLiteral("Change the printer and printing options\nPrint Setup"));
    connect(a, &QAction::triggered, this, [this] { m_reports->OnFilePrintSetup(); });
    a = AddAction(m_fileMenu, cmd::kExportPdf, QStringLiteral("Export PDF..."),
                  QStringLiteral("Write the report to a PDF file\nExport PDF"));
    connect(a, &QAction::triggered, this, [this] { m_reports->OnFileExportPdf(); });
    m_fileMenu->addSeparator();
    a = AddAction(m_fileMenu, cmd::kExportChannels, QStringLiteral("Export &Channels..."),
                  QStringLiteral("Write the channels to a CSV file for a spreadsheet\nExport Channels"));
    connect(a, &QAction::triggered, this, [this] { m_configText->OnExportChannels(); });
    a = AddAction(m_fileMenu, cmd::kImportChannels, QStringLiteral("&Import Channels..."),
                  QStringLiteral("Replace the channels with those of a CSV file\nImport Channels"));
    connect(a, &QAction::triggered, this, [this] { m_configText->OnImportChannels(); });
    a = AddAction(m_fileMenu, cmd::kCompareWith, QStringLiteral("Co&mpare With..."),
                  QStringLiteral("List the settings that differ from a data file or a JSON export\nCompare With"));
    connect(a, &QAction::triggered, this, [this] { m_configText->OnCompareWith(); });
    m_fileMenu->addSeparator();
    m_recentPlaceholder = AddAction(m_fileMenu, cmd::kRecentFirst, QStringLiteral("Recent File"));
    m_recentPlaceholder->setEnabled(false);
    m_recentSeparator = m_fileMenu->addSeparator();
    a = AddAction(m_fileMenu, cmd::kExit, QStringLiteral("E&xit"), QStringLiteral("Quit the application; prompts to save documents\nExit"));
    // Closing goes through closeEvent, so Exit asks the same questions as the window's close
    // button.
    connect(a, &QAction::triggered, this, &QWidget::close);

    // Alt+Backspace and Ctrl+Y are taken by the key filter, so that a field
    // that has the focus does not keep them for its own text.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The text after the tab is only shown in the menu; the keys themselves are handled in
    // eventFilter.
    a = AddAction(edit, cmd::kUndo, QStringLiteral("&Undo\tAlt+Backspace"), QStringLiteral("Undo the last change\nUndo"));
    connect(a, &QAction::triggered, this, &CMainFrame::OnUndo);
    a = AddAction(edit, cmd::kRedo, QStringLiteral("&Redo\tCtrl+Y"), QStringLiteral("Redo the change undone last\nRedo"));
    connect(a, &QAction::triggered, this, &CMainFrame::OnRedo);
    // The entries name their steps; worked out only when the menu opens.
    connect(edit, &QMenu::aboutToShow, this, &CMainFrame::NameUndoSteps);

    QMenu* program = menuBar()->addMenu(QStringLiteral("&Program"));
    a = AddAction(program, cmd::kWrite, QStringLiteral("Write"), QStringLiteral("Write data to transceiver\nWrite"));
    connect(a, &QAction::triggered, this, &CMainFrame::OnProgram);
    a = AddAction(program, cmd::kRead, QStringLiteral("Read"), QStringLiteral("Read data from transceiver\nRead"));
    connect(a, &QAction::triggered, this, &CMainFrame::OnProgram);
    program->addSeparator();
    a = AddAction(program, cmd::kFleetProgramming, QStringLiteral("Fleet Programming..."),
                  QStringLiteral("Write the configuration to many radios at once or one after another\nFleet Programming"));
    connect(a, &QAction::triggered, this, &CMainFrame::OnFleetProgramming);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    a = AddAction(view, cmd::kViewToolbar, QStringLiteral("&Toolbar"), QStringLiteral("Show or hide the toolbar\nToggle ToolBar"));
    // Both view toggles start checked; CreateToolBar and CreateStatusBar connect them to the bars.
    a->setCheckable(true);
    a->setChecked(true);
    a = AddAction(view, cmd::kViewStatusBar, QStringLiteral("&Status Bar"),
                  QStringLiteral("Show or hide the status bar\nToggle StatusBar"));
    a->setCheckable(true);
    a->setChecked(true);

    // Left empty here; BuildComPortMenu fills it.
    m_portMenu = menuBar()->addMenu(QStringLiteral("&COM Port"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    a = AddAction(help, cmd::kHelp, QStringLiteral("Help"), QStringLiteral("View programming manual"));
    connect(a, &QAction::triggered, this, &CMainFrame::OnHelp);
    a = AddAction(help, cmd::kOpenBackups, QStringLiteral("Open &Backups Folder"),
                  QStringLiteral("Open the folder of the backups made at every read and write"));
    connect(a, &QAction::triggered, this, &CMainFrame::OnOpenBackups);
    a = AddAction(help, cmd::kAbout, QStringLiteral("&About Programmer"),
                  QStringLiteral("Display program information, version number and copyright\nAbout"));
    connect(a, &QAction::triggered, this, [this] {
        ShowMessage(this,
                    QStringLiteral("Programmer for KORVA K900 Series\nVersion 1.0"),
                    QStringLiteral("About Programmer"), MsgIcon::Information);
    });
}

void CMainFrame::CreateToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Standard"));
    bar->setObjectName(QStringLiteral("toolBar128"));
    bar->setIconSize(QSize(16, 15));
    bar->addAction(Action(cmd::kNew));
    bar->addAction(Action(cmd::kOpen));
    bar->addAction(Action(cmd::kSave));
    // Program and Auto Channel Entry have no menu entry, only a toolbar button, but are still
    // registered under their command numbers.
    QAction* program = AddAction(nullptr, cmd::kProgram, QStringLiteral("Program"),
                                 QStringLiteral("Write data to the transceiver or read data from the transceiver\nProgram"));
    connect(program, &QAction::triggered, this, &CMainFrame::OnProgram);
    bar->addAction(program);
    bar->addAction(Action(cmd::kPrint));
    QAction* autoEntry = AddAction(nullptr, cmd::kAutoChannelEntry, QStringLiteral("Auto Channel Entry"),
                                   QStringLiteral("Edit channel data automatically\nAuto Channel Entry"));
    connect(autoEntry, &QAction::triggered, this, &CMainFrame::OnAutoChannelEntry);
    bar->addAction(autoEntry);
    bar->addSeparator();
    bar->addAction(Action(cmd::kUndo));
    bar->addAction(Action(cmd::kRedo));

    Action(cmd::kNew)->setIcon(ToolbarIcon(ToolbarGlyph::New));
    Action(cmd::kOpen)->setIcon(ToolbarIcon(ToolbarGlyph::Open));
    Action(cmd::kSave)->setIcon(ToolbarIcon(ToolbarGlyph::Save));
    program->setIcon(ToolbarIcon(ToolbarGlyph::Program));
    Action(cmd::kPrint)->setIcon(ToolbarIcon(ToolbarGlyph::Print));
    autoEntry->setIcon(ToolbarIcon(ToolbarGlyph::AutoChannel));
    Action(cmd::kUndo)->setIcon(ToolbarIcon(ToolbarGlyph::Undo));
    Action(cmd::kRedo)->setIcon(ToolbarIcon(ToolbarGlyph::Redo));

    // Linked both ways: the action shows or hides the bar, and a bar hidden any other way clears
    // the check.
    connect(Action(cmd::kViewToolbar), &QAction::toggled, bar, &QWidget::setVisible);
    connect(bar, &QToolBar::visibilityChanged, Action(cmd::kViewToolbar), &QAction::setChecked);

}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_messagePane = new QLabel(QStringLiteral("Ready"), this);
    m_messagePane->setObjectName(QStringLiteral("messagePane"));
    bar->addWidget(m_messagePane, 1);
    m_documentPane = new QLabel(this);
    m_documentPane->setObjectName(QStringLiteral("documentPane"));
    bar->addPermanentWidget(m_documentPane);
    m_datePane = new QLabel(DatePaneText(), this);
    m_datePane->setObjectName(QStringLiteral("datePane"));
    bar->addPermanentWidget(m_datePane);
    const char* names[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        m_indicatorPanes[i] = new QLabel(QString::fromLatin1(names[i]), this);
        m_indicatorPanes[i]->setObjectName(QString::fromLatin1(names[i]));
        // Each pane is as wide as "SCRL" plus 8 pixels, so all three match and do not change
        // width.
        m_indicatorPanes[i]->setMinimumWidth(m_indicatorPanes[i]->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        bar->addPermanentWidget(m_indicatorPanes[i]);
    }
    // A hovered menu entry shows its prompt; the message pane comes back after.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        m_messagePane->setVisible(message.isEmpty());
    });
    connect(Action(cmd::kViewStatusBar), &QAction::toggled, bar, &QWidget::setVisible);

    // Every 500 ms the date and the lock-key panes are refreshed. The direct call below sets them
    // before the first tick.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        m_datePane->setText(DatePaneText());
        UpdateIndicators();
    });
    timer->start(500);
    UpdateIndicators();
}

void CMainFrame::UpdateIndicators()
{
    const LockKeyState state = QueryLockKeys();
    const bool on[3] = {state.caps, state.num, state.scroll};
    // A pane is enabled only when its key is on and the state is known, so where the platform does
    // not tell, all three stay greyed.
    for (int i = 0; i < 3; ++i) m_indicatorPanes[i]->setEnabled(state.known && on[i]);
}

void CMainFrame::SetStatusText(const QString& text)
{
    m_messagePane->setText(text);
}

QString CMainFrame::StatusText() const
{
    return m_messagePane->text();
}

// --- the configuration's changes ----------------------------------------------

void CMainFrame::ConfigurationChanged()
{
    // Records the configuration as it is now as a step for undo.
    m_changes->Capture();
}

void CMainFrame::ReplaceConfiguration(const std::uint8_t* bytes)
{
    m_changes->Replace(bytes);
}

bool CMainFrame::IsModified()
{
    return m_changes->IsModified();
}

bool CMainFrame::MayDiscardChanges(const QString& note)
{
    // Ends a cell still being typed in first, so that its entry counts toward the modified state.
    EndInPlaceEdits();
    if (!m_changes->IsModified()) return true;
    const QString question = QStringLiteral("Save changes?");
    switch (Ui().MessageBox(this, note.isEmpty() ? question : question + QStringLiteral("\n\n") + note,
                            QStringLiteral("Warning"), MsgIcon::Question, MsgButtons::SaveDiscardCancel,
                            MsgAnswer::Save)) {
    // Returns what the save returns, so a save that is cancelled or fails keeps the document open;
    // Cancel, or closing the box, also returns false.
    case MsgAnswer::Save: return m_view->SaveDocument();
    case MsgAnswer::Discard: return true;
    default: return false;
    }
}

void CMainFrame::NameUndoSteps()
{
    // Finishing editors and capturing first makes the step names include the latest edit.
    EndInPlaceEdits();
    m_changes->Capture();
    const auto text = [this](bool redo) {
        QString label = redo ? QStringLiteral("&Redo") : QStringLiteral("&Undo");
        QString name = m_changes->StepName(redo);
        // A step name containing "Tx & Rx" gives "&Undo Tx && Rx", the & doubled as in other menu
        // texts.
        if (!name.isEmpty()) label += QLatin1Char(' ') + name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        label += redo ? QStringLiteral("\tCtrl+Y") : QStringLiteral("\tAlt+Backspace");
        return label;
    };
    Action(cmd::kUndo)->setText(text(false));
    Action(cmd::kRedo)->setText(text(true));
}

void CMainFrame::OnUndo()
{
    m_changes->Undo();
}

void CMainFrame::OnRedo()
{
    m_changes->Redo();
}

QString CMainFrame::DocumentStatusText() const
{
    return m_documentPane->text();
}

QString CMainFrame::SuggestedPath(const QString& suffix) const
{
    const QString open = m_changes->Path();
    // With no file open, the current folder is suggested.
    if (open.isEmpty()) return QDir::currentPath();
    const QFileInfo file(open);
    // Only the last suffix is replaced: "site.v2.dat" with "pdf" gives "site.v2.pdf" in the same
    // folder.
    return file.dir().filePath(file.completeBaseName() + QLatin1Char('.') + suffix);
}

void CMainFrame::OnChangesChanged()
{
    // Runs on each change of the tracker: the document pane and the enabled state of Undo and Redo
    // follow it.
    m_documentPane->setText(m_changes->StatusText());
    Action(cmd::kUndo)->setEnabled(m_changes->CanUndo());
    Action(cmd::kRedo)->setEnabled(m_changes->CanRedo());
}

// --- recent files ------------------------------------------------------------

void CMainFrame::RefreshRecentFileMenu()
{
    for (QAction* a : m_recentActions) {
        m_fileMenu->removeAction(a);
        m_actions.erase(a->data().toInt());
        // Deleted later, because this can run from the triggered slot of one of these very entries
        // (OnRecentFile).
        a->deleteLater();
    }
    m_recentActions.clear();
    const QStringList& files = m_recentFiles.Files();
    m_recentPlaceholder->setVisible(files.isEmpty());
    if (files.isEmpty()) {
        m_actions[cmd::kRecentFirst] = m_recentPlaceholder;
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        // The entries are numbered from 1 with a mnemonic: the first file is "&1 " followed by its
        // path.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])), this);
        a->setData(cmd::kRecentFirst + i);
        a->setStatusTip(QStringLiteral("Open this document"));
        // Connected before the open handler, as AddAction does for other commands.
        connect(a, &QAction::triggered, this, &CMainFrame::EndInPlaceEdits);
        connect(a, &QAction::triggered, this, [this, i] { OnRecentFile(i); });
        m_fileMenu->insertAction(m_recentSeparator, a);
        m_recentActions << a;
        m_actions[cmd::kRecentFirst + i] = a;
    }
}

void CMainFrame::OnRecentFile(int index)
{
    const QStringList& files = m_recentFiles.Files();
    if (index < 0 || index >= files.size()) return;
    const QString path = files[index];
    if (!m_view->OpenRecentFile(path)) {
        // The entry is found by its path, not by the index, so the entry for that file is removed
        // even if the list was reordered meanwhile.
        m_recentFiles.Remove(m_recentFiles.Files().indexOf(path));
        RefreshRecentFileMenu();
    }
}

void CMainFrame::OpenHandedFile(const QString& path)
{
    EndInPlaceEdits();
    // A minimised window is restored and brought forward before any question about the file
    // appears.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    // The question may come long after the double-click, or for one of
    // several files: it says which file would replace the work.
    m_view->OpenDataFile(path, QStringLiteral("The file to open: %1").arg(QDir::toNativeSeparators(path)));
}

// --- COM port ----------------------------------------------------------------
//
// The chosen port is kept by its name: a cable unplugged and plugged in again
// comes back under the same name but maybe at another place in the list. While
// it is gone the menu shows it as missing and nothing else is chosen for it.

void CMainFrame::BuildComPortMenu(const QStringList& ports)
{
    // Later: this may run from one of these entries.
    for (QAction* a : m_portMenu->actions()) a->deleteLater();
    // Ports beyond kMaxComPorts are not listed. Slots past the end of the list become empty names.
    m_portMenu->clear();
    for (int j = 0; j < cmd::kMaxComPorts; ++j) {
        m_actions.erase(cmd::kComPortFirst + j);
        m_portNames[j] = j < ports.size() ? ports[j] : QString();
    }
    // The missing-port entry is always dropped and is added again below only if the chosen port is
    // still absent.
    m_actions.erase(cmd::kComPortMissing);
    for (int j = 0; j < ports.size() && j < cmd::kMaxComPorts; ++j) {
        QAction* a = AddAction(m_portMenu, cmd::kComPortFirst + j, PortMenuText(ports[j]));
        a->setCheckable(true);
        // The check mark follows the index; it is -1 while the named port is gone, so no entry is
        // checked then.
        a->setChecked(j == m_selectedPortIndex);
        a->setStatusTip(QStringLiteral("Use %1 for the transceiver").arg(ports[j]));
        connect(a, &QAction::triggered, this, [this, j] { SelectPort(j); });
    }
    // PortMissing reads the m_portNames just refreshed above, so it must come after the loop.
    if (PortMissing()) {
        m_portMenu->addSeparator();
        QAction* a = AddAction(m_portMenu, cmd::kComPortMissing, QStringLiteral("%1 (missing)").arg(m_selectedPortName));
        a->setCheckable(true);
        a->setChecked(true);
        a->setEnabled(false);
    }
}

bool CMainFrame::PortMissing() const
{
    // No name chosen never counts as missing.
    return !m_selectedPortName.isEmpty() && !m_portNames.contains(m_selectedPortName);
}

QString CMainFrame::MissingPortNote() const
{
    if (!PortMissing()) return {};
    return QStringLiteral("%1 is not connected. Plug the cable in again, or choose another port in the COM Port menu.")
        .arg(m_selectedPortName);
}

void CMainFrame::SelectPort(int index)
{
    if (index < 0 || index >= cmd::kMaxComPorts) return;
    m_selectedPortIndex = index;
    m_selectedPortName = m_portNames[index];
    // Both index and name go to the profile, so the next start finds the port by name and falls
    // back to the index.
    WriteProfileInt(kSettings, kComPort, index);
    WriteProfileString(kSettings, kComPortName, m_selectedPortName);
    // The menu is rebuilt from the current names, with the empty slots removed.
    QStringList listed = m_portNames;
    listed.removeAll(QString());
    BuildComPortMenu(listed);
}

void CMainFrame::OnDeviceChange(const QStringList& ports)
{
    // No port chosen by name yet (none was there before): the entry the menu
    // ticks, at the stored index, is the port that sessions use.
    if (m_selectedPortName.isEmpty() && m_selectedPortIndex >= 0 && m_selectedPortIndex < ports.size() &&
        m_selectedPortIndex < cmd::kMaxComPorts)
        m_selectedPortName = ports[m_selectedPortIndex];
    // For example, a chosen port that was second in the list and comes back first gives found = 0.
    // The menu is rebuilt, and SelectPort(0) stores the new index and checks that entry.
    const int found = m_selectedPortName.isEmpty() ? -1 : static_cast<int>(ports.indexOf(m_selectedPortName));
    if (found >= 0 && found < cmd::kMaxComPorts) {
        // There, or back: chosen again, wherever it is in the list now.
        BuildComPortMenu(ports);
        SelectPort(found);
        return;
    }
    // Gone: the index stays in the profile as it was, and the menu says so.
    m_selectedPortIndex = m_selectedPortName.isEmpty() ? m_selectedPortIndex : -1;
    BuildComPortMenu(ports);
}

void CMainFrame::PollPorts()
{
    // A ports folder that is not ours alone is skipped; the user hears why
    // once, when that begins.
    const QString problem = QString::fromStdString(VirtualPortProblem());
    // The message is shown only when a new, non-empty problem appears, not on every poll. A
    // cleared problem leaves the status text as it was.
    if (problem != m_portFolderProblem && !problem.isEmpty()) SetStatusText(problem);
    m_portFolderProblem = problem;
    const QStringList ports = PresentPorts();
    // An unchanged list rebuilds nothing, so the menu is not redone every 1.5 s.
    if (ports == m_lastPolledPorts) return;
    m_lastPolledPorts = ports;
    OnDeviceChange(ports);
}

// --- commands ----------------------------------------------------------------

void CMainFrame::OnProgram()
{
    // Page values are first written into the image, then captured, so the state before the
    // transfer can be undone to.
    m_view->SavePages();
    // What is there before a read or a write is a step of its own.
    ConfigurationChanged();
    CProgressDlg dialog(*this, this);
    Ui().RunModal(dialog);
}

void CMainFrame::OnFleetProgramming()
{
    // The radios get the configuration as the pages show it.
    m_view->SavePages();
    ConfigurationChanged();
    CFleetDlg dialog(*this, this);
    Ui().RunModal(dialog);
}

void CMainFrame::OnOpenBackups()
{
    const QString folder = QString::fromStdString(BackupsFolder().string());
    // A file manager cannot show a folder that is not there yet; made as
    // the sessions make it, the user's alone.
    QString why = QString::fromStdString(MakePrivateFolder(BackupsFolder().string()));
    // An empty reason from MakePrivateFolder means the folder is there, and only then is it handed
    // to the desktop.
    if (why.isEmpty()) {
        if (Ui().OpenDocument(folder)) return;
        why = QStringLiteral("No program of the desktop took it (xdg-open): open the folder in a file manager.");
    }
    ShowMessage(this, QStringLiteral("The backups folder %1 could not be opened.").arg(folder) + QLatin1Char('\n') + why,
                QStringLiteral("Error"), MsgIcon::Error);
}

void CMainFrame::OnHelp()
{
    // A manual next to the data files first; then the user manual, beside the
    // program in the build folder or under the installation prefix.
    const QString programDir = QCoreApplication::applicationDirPath();
    // Tried in this order; the first file that exists is opened.
    const QStringList candidates = {QDir::currentPath() + QStringLiteral("/help.chm"),
                                    programDir + QStringLiteral("/manual/index.html"),
                                    programDir + QStringLiteral("/../share/k900/manual/index.html")};
    for (const QString& path : candidates) {
        if (QFileInfo::exists(path)) {
            OpenManual(path);
            return;
        }
    }
    ShowMessage(this, QStringLiteral("The help file could not be found."), QStringLiteral("Error"), MsgIcon::Error);
}

void CMainFrame::OpenManual(const QString& path)
{
    if (Ui().OpenDocument(path)) return;
    // No browser to hand it to: the manual is plain HTML, shown here.
    if (path.endsWith(QLatin1String(".html")) && ShowManualWindow(path)) return;
    ShowMessage(this, QStringLiteral("The help file %1 could not be opened.").arg(QDir::toNativeSeparators(path)),
                QStringLiteral("Error"), MsgIcon::Error);
}

bool CMainFrame::ShowManualWindow(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The window is built on first use and reused; later calls only reload the text.
    if (!m_manualWindow) {
        m_manualWindow = new QDialog(this);
        m_manualWindow->setObjectName(QStringLiteral("manualWindow"));
        m_manualWindow->setWindowTitle(QStringLiteral("Programming manual"));
        m_manualWindow->resize(640, 560);
        auto* browser = new QTextBrowser(m_manualWindow);
        // Links are not passed to an outside browser.
        browser->setOpenExternalLinks(false);
        auto* layout = new QVBoxLayout(m_manualWindow);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        FitImagesToWidth(browser);
    }
    auto* browser = m_manualWindow->findChild<QTextBrowser*>();
    // The manual's own folder is the search path, so its relative image and link paths resolve.
    browser->setSearchPaths({QFileInfo(path).absolutePath()});
    browser->setHtml(QString::fromUtf8(file.readAll()));
    m_manualWindow->show();
    m_manualWindow->raise();
    return true;
}

void CMainFrame::OnAutoChannelEntry()
{
    // For any other model the command does nothing.
    if (!IsNarrowModel(Image().ModelCode())) return;
    // Made when first asked for, kept for what it was last given.
    if (!m_autoChannelEntry) m_autoChannelEntry = new CAutoChannelEntry(*m_channelPage, this);
    // Prepare runs before every showing, since the dialog is reused.
    m_autoChannelEntry->Prepare();
    Ui().RunModal(*m_autoChannelEntry);
}

// --- CPageHost ---------------------------------------------------------------

CRadioImage& CMainFrame::Image()
{
    return RadioImage();
}

bool CMainFrame::SignalingTypeAvailable(SignalingType type) const
{
    // False until the view exists.
    return m_view && m_view->SignalingChecked(static_cast<int>(type));
}

IOption1Links* CMainFrame::Option1()
{
    // Once the page exists, its live values are used; until then, links that read from the image.
    if (CTabPage* page = m_pages[CQV30DAView::kTabOption1]) return dynamic_cast<IOption1Links*>(page);
    return &m_imageOptionLinks;
}

IMemoryChannelLinks* CMainFrame::MemoryChannels()
{
    if (CTabPage* page = m_pages[CQV30DAView::kTabOption2]) return dynamic_cast<IMemoryChannelLinks*>(page);
    return &m_imageOptionLinks;
}

IChannelPageLinks* CMainFrame::ChannelPage()
{
    return m_channelPage;
}

// --- window ------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Moving focus to the frame takes it from whichever field holds it before the questions.
    setFocus();
    // Both must agree: the exit question comes first, then saving. A Cancel or a failed save keeps
    // the window open.
    if (AskBeforeDestroying(this, QStringLiteral("Do you wish to exit ?")) && MayDiscardChanges()) event->accept();
    else event->ignore();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys aimed at this window's widgets while no modal dialog is open, so dialogs keep
    // their own keys.
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this &&
        !QApplication::activeModalWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl, Alt and Shift are compared; other modifiers, such as keypad, are masked off.
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        // Ctrl+Z and Ctrl+X switch to the previous and next tab and are consumed, so a text field
        // does not undo or cut with them.
        if (mods == Qt::ControlModifier && (key->key() == Qt::Key_Z || key->key() == Qt::Key_X)) {
            if (key->key() == Qt::Key_Z) m_view->SelectPreviousTab();
            else m_view->SelectNextTab();
            return true;
        }
        // Alt+Backspace gives Undo; Ctrl+Y or Alt+Shift+Backspace gives Redo; anything else gives
        // 0.
        const int command = mods == Qt::AltModifier && key->key() == Qt::Key_Backspace ? cmd::kUndo
                            : (mods == Qt::ControlModifier && key->key() == Qt::Key_Y) ||
                                      (mods == (Qt::AltModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Backspace)
                                ? cmd::kRedo
                                : 0;
        if (command) {
            // Consumed even when the action is disabled, so the focused field never receives these
            // keys.
            if (Action(command)->isEnabled()) Action(command)->trigger();
            return true;
        }
    }
    // Other events go on to their widgets unchanged.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace k900
