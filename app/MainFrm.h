// The main window: menu, toolbar, status bar, the COM port choice, the editor
// page objects and the commands that open the Program Window.
#pragma once

#include "RecentFileList.h"
#include "pages/PageHost.h"
#include "pages/options/ImageOptionLinks.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <vector>

class QDialog;
class QLabel;
class QMenu;
class QTimer;

namespace k900 {

class CAutoChannelEntry;
class CChangeTracker;
class CChannelDlg;
class CQV30DAView;
class CConfigTextCommands;
class CReportCommands;
class CTabPage;

class CMainFrame : public QMainWindow, public CPageHost {
    Q_OBJECT
public:
    // The window starts with a new QV30DB, made here unless the start made
    // it ahead, on another thread while the application set itself up.
    using NewConfigurationAhead = std::future<std::vector<std::uint8_t>>;
    explicit CMainFrame(QWidget* parent = nullptr, NewConfigurationAhead* ahead = nullptr);
    ~CMainFrame() override;

    // --- used by the view, the sessions and the pages ----------------------
    QString SelectedPortName() const { return m_selectedPortName; }
    int SelectedPortIndex() const { return m_selectedPortIndex; }
    // Every page, each made now if it was not made yet.
    std::array<CTabPage*, 7> PageObjects();
    // The pages made so far. A page not made yet has never held anything but
    // its defaults, and the image holds exactly what it would save.
    std::array<CTabPage*, 7> BuiltPages() const { return m_pages; }
    // The page of a tab, made when first asked for.
    CTabPage* Page(int tab);
    CQV30DAView* View() const { return m_view; }
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    void RefreshRecentFileMenu();
    // The action of a command number, for tests and the toolbar.
    QAction* Action(int command) const;
    QString StatusText() const;

    // --- CPageHost ---------------------------------------------------------
    CRadioImage& Image() override;
    void SetStatusText(const QString& text) override;
    bool SignalingTypeAvailable(SignalingType type) const override;
    IOption1Links* Option1() override;
    IMemoryChannelLinks* MemoryChannels() override;
    IChannelPageLinks* ChannelPage() override;
    int& StoredChannelScanNo() override { return m_storedChannelScanNo; }

    // --- COM port --------------------------------------------------------
    // Builds the COM Port menu from the given ports (device paths).
    void BuildComPortMenu(const QStringList& ports);
    void SelectPort(int index);
    // A port appeared or went away: rebuild the menu and keep the selection
    // where the port is still there.
    void OnDeviceChange(const QStringList& ports);
    // The chosen port is not in the list now (unplugged).
    bool PortMissing() const;
    // What to add to "Failed to open COM port." while the chosen port is
    // missing; empty otherwise.
    QString MissingPortNote() const;
    QStringList PortNames() const { return m_portNames; }

    // Commands.
    void OnProgram();
    void OnFleetProgramming();
    void OnHelp();
    // The manual in the desktop's browser, or in a window of the program
    // when no browser takes it.
    void OpenManual(const QString& path);
    void OnOpenBackups();
    void OnAutoChannelEntry();
    void OnRecentFile(int index);
    // A file that a second start of the program handed over (a double-click
    // in the file manager while the program runs): opened as File > Open does,
    // its "Save changes?" naming the file.
    void OpenHandedFile(const QString& path);
    // Ends the entry open in a cell of any page, as moving the focus would:
    // every command runs this first.
    void EndInPlaceEdits();

    // --- the configuration's changes ---------------------------------------
    // The configuration changed: a snapshot for Undo when it differs from the
    // last one. Input in the window takes one by itself; code that changes the
    // image outside of it (an import, a session) calls this.
    void ConfigurationChanged();
    // Replaces the whole configuration as one step that Undo takes back.
    void ReplaceConfiguration(const std::uint8_t* bytes);
    // Before the configuration is replaced or dropped: asks "Save changes?"
    // when it differs from what was last opened, saved, read or written.
    // False when the user cancelled or the save did not happen. A note goes
    // on a line of its own below the question.
    bool MayDiscardChanges(const QString& note = {});
    bool IsModified();
    CChangeTracker& Changes() { return *m_changes; }
    void OnUndo();
    void OnRedo();
    // The Edit menu's Undo and Redo with the steps they take ("Undo Start Logo").
    void NameUndoSteps();
    QString DocumentStatusText() const;
    // Where a save dialog for another form of the configuration starts: the
    // open file's name with the suffix, beside it; the current folder when
    // the configuration has no file.
    QString SuggestedPath(const QString& suffix) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePages();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* AddAction(QMenu* menu, int command, const QString& text, const QString& prompt = {});
    void PollPorts();
    void UpdateIndicators();
    void OnChangesChanged();
    // The manual in a window of the program; false when it cannot be read.
    bool ShowManualWindow(const QString& path);

    std::array<CTabPage*, 7> m_pages{};
    CChannelDlg* m_channelPage = nullptr;
    // The option pages' answers while they are not made.
    CImageOptionLinks m_imageOptionLinks{*this};
    CAutoChannelEntry* m_autoChannelEntry = nullptr;
    CQV30DAView* m_view = nullptr;
    std::unique_ptr<CReportCommands> m_reports;
    std::unique_ptr<CConfigTextCommands> m_configText;
    CChangeTracker* m_changes = nullptr;
    CRecentFileList m_recentFiles;
    std::map<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_portMenu = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    QList<QAction*> m_recentActions;
    QAction* m_recentSeparator = nullptr;

    QStringList m_portNames;          // 12 entries, "" where unused
    QString m_selectedPortName;
    int m_selectedPortIndex = 1;
    QTimer* m_portPoll = nullptr;
    QStringList m_lastPolledPorts;
    QString m_portFolderProblem;

    QLabel* m_messagePane = nullptr;
    QLabel* m_documentPane = nullptr;
    QDialog* m_manualWindow = nullptr;
    QLabel* m_datePane = nullptr;
    QLabel* m_indicatorPanes[3] = {};
    int m_storedChannelScanNo = 0;
};

// The date pane's text: "%Y-%m-%d %a" of now.
QString DatePaneText();

}  // namespace k900
