// The main form: the configuration's header (model, band, firmware version,
// available signaling types) above the tab control with the editor pages.
// The configuration changes hands here: New, a model change, Open and Save,
// and the page save and reload sequences.
#pragma once

#include <QWidget>

#include <array>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QTabWidget;

namespace k900 {

class CMainFrame;
class CTabPage;

class CQV30DAView : public QWidget {
    Q_OBJECT
public:
    enum Tab { kTabChannel, kTabOption1, kTabOption2, kTabKeySetting, kTabDtmf, kTabTwoTone, kTabFiveTone, kTabCount };

    explicit CQV30DAView(CMainFrame& frame, QWidget* parent = nullptr);

    // Once, when the frame is ready: models, header, the seven pages.
    void OnInitialUpdate();
    void RefreshHeader();

    void OnFileNew();
    void OnFileOpen();
    // Save and Save As: the file dialog offers the open file's name and
    // folder; the saved file becomes the open one.
    void OnFileSave();
    // As Save; false when nothing was saved (refused, cancelled or failed).
    bool SaveDocument();
    // Open as the Open command does, for a path chosen elsewhere (command line).
    // questionNote: a line below "Save changes?", if that is asked.
    void OpenDataFile(const QString& path, const QString& questionNote = {});
    // The recent-file command: as Open, and a file that cannot be opened
    // leaves the list. Returns false when the file could not be opened.
    bool OpenRecentFile(const QString& path);

    // Channel, Option1 .. 5-Tone LoadFromImage, then the header.
    void ReloadPages();
    // Puts a page made after the tabs into its tab.
    void PlacePage(int tab, CTabPage* page);
    // Option1, Option2, Key Setting, DTMF, 2-Tone, 5-Tone SaveToImage.
    void SavePages();
    // The image as SavePages would leave it, taken on a copy: the image
    // itself is not touched.
    std::vector<std::uint8_t> PagesImage();

    void SelectTab(int index);
    int CurrentTab() const;
    void SelectPreviousTab();
    void SelectNextTab();

    QString ModelText() const;
    QString BandText() const;
    QString FirmwareText() const;
    bool SignalingChecked(int type) const;

    // Controls, for tests.
    QComboBox* ModelCombo() const { return m_modelCombo; }
    QCheckBox* SignalingBox(int type) const;
    QTabWidget* Tabs() const { return m_tabs; }

private:
    void OnModelActivated(int index);
    void OnSignalingClicked(int type, bool checked);
    void SetDefaultsPages();
    void LoadPagesFromImage();
    // Reads, checks and copies a data file into the image; reports failures.
    enum class OpenOutcome { Opened, CannotOpen, Refused, Kept };
    OpenOutcome LoadFile(const QString& path, const QString& questionNote = {});
    // A file whose group table counts channels that are not there opens, with
    // a warning that names those groups.
    void WarnOfMissingChannels();

    CMainFrame& m_frame;
    QComboBox* m_modelCombo = nullptr;
    QLineEdit* m_bandEdit = nullptr;
    QLineEdit* m_firmwareEdit = nullptr;
    QCheckBox* m_signalingBoxes[3] = {};
    QTabWidget* m_tabs = nullptr;
    std::array<QScrollArea*, kTabCount> m_scrolls{};
    int m_currentModel = 1;
};

}  // namespace k900
