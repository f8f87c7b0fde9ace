// The Option2 page: common options, turn-off code, PTT ID, power save, lone
// worker, beep control and the four memory channels, which the channel page
// protects from deletion.
#pragma once

#include "image/SystemOptions.h"
#include "pages/PageHost.h"
#include "ui/TabPage.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace k900 {

class CCharFilter;
class CDropList;
class CGridEditor;
class CMSFlexGrid;
class CNumericEdit;
class CSettingBinder;

// A tab page that also answers IMemoryChannelLinks queries from its memory grid.
class COptionDlg2 : public CTabPage, public IMemoryChannelLinks {
    Q_OBJECT
public:
    enum { IDD = 161 };
    // Each id tags one widget, and the binding table uses the same numbers to find the controls it
    // loads and saves.
    enum : int {
        IDC_CHANNEL_DISPLAY = 1036,
        IDC_GROUP_NAME_LENGTH = 1146,
        IDC_ROGER_BEEP = 1139,
        IDC_CLEAR_TO_TALK = 1203,
        IDC_CLEAR_TIME = 1278,
        IDC_TX_DELAY = 1083,
        IDC_TURN_OFF_CODE = 1097,
        IDC_TURN_OFF_FREQUENCY = 1428,
        IDC_TURN_OFF_FREQUENCY_LABEL = 1460,
        IDC_PTT_ID_TYPE = 1282,
        IDC_PTT_ID = 1206,
        IDC_PTT_ID_POSITION = 1209,
        IDC_POWER_SAVE = 1060,
        IDC_SAVE_ON = 1057,
        IDC_SAVE_OFF = 1058,
        IDC_SAVE_DELAY = 1059,
        IDC_LONE_WORKER = 1144,
        IDC_CHECK_INTERVAL = 1034,
        IDC_WARNING_DURATION = 1052,
        IDC_POWER_ON_BEEP = 1088,
        IDC_KEY_EVENT_BEEP = 1210,
        IDC_WARNING_BEEP = 1211,
        IDC_ERROR_BEEP = 1212,
        IDC_MEMORY_GRID = 1215,
        IDC_MEMORY_PICKER = 1217,
    };
    // Column 0 holds the row labels, so group and channel are columns 1 and 2.
    enum MemoryColumn { kColGroup = 1, kColChannel = 2 };

    explicit COptionDlg2(CPageHost& host, QWidget* parent = nullptr);
    ~COptionDlg2() override;

    void SetDefaults() override;
    void LoadFromImage() override;
    void SaveToImage() override;

    // IMemoryChannelLinks
    bool IsMemoryChannel(int groupNumber, int channelNumber) const override;

    // These hand out the live widgets the page works with, not copies.
    CMSFlexGrid& MemoryGrid() const { return *m_grid; }
    QComboBox* MemoryPicker() const { return m_picker; }

private:
    void BuildControls();
    QWidget* BuildCommonBox();
    QWidget* BuildPowerSaveBox();
    QWidget* BuildLoneWorkerBox();
    QWidget* BuildBeepBox();
    QWidget* BuildMemoryBox();

    int Model() const;
    void FillModelLists();
    void ResetMemoryGrid();
    void ApplyEnables();
    void OnPttIdTypeChanged();
    void OnTurnOffFrequencyLeft();
    void OnClearTimeEdited();
    void OnMemoryCellAction(int row, int col);
    void OnMemoryPicked(int row, int col, int index);
    QStringList ProgrammedChannels(int group) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // A reference, so the host must outlive the page; the image is read from it on each use.
    CPageHost& m_host;

    CDropList* m_channelDisplay = nullptr;
    CDropList* m_groupNameLength = nullptr;
    QCheckBox* m_rogerBeep = nullptr;
    QCheckBox* m_clearToTalk = nullptr;
    // Editable; OnClearTimeEdited snaps typed text back onto one of its items.
    CDropList* m_clearTime = nullptr;
    QCheckBox* m_txDelay = nullptr;
    CDropList* m_turnOffCode = nullptr;
    QLabel* m_frequencyLabel = nullptr;
    // Shown only on the narrow models, which alone offer the "User" turn-off code.
    CNumericEdit* m_frequency = nullptr;
    CDropList* m_pttIdType = nullptr;
    QLineEdit* m_pttId = nullptr;
    // Child of m_pttId; its alphabet and length change with the PTT ID type.
    CCharFilter* m_pttIdFilter = nullptr;
    CDropList* m_pttIdPosition = nullptr;

    CDropList* m_powerSave = nullptr;
    CDropList* m_saveOn = nullptr;
    CDropList* m_saveOff = nullptr;
    CDropList* m_saveDelay = nullptr;

    CDropList* m_loneWorker = nullptr;
    CDropList* m_checkInterval = nullptr;
    CDropList* m_warningDuration = nullptr;

    // Power-on, Key Event, Warning, Error: the bit order of byte 146.
    std::array<QCheckBox*, 4> m_beeps{};

    // The row after the header holds memory channel 0 and so on; the cells hold group and channel
    // numbers as text.
    CMSFlexGrid* m_grid = nullptr;
    CGridEditor* m_editor = nullptr;
    QComboBox* m_picker = nullptr;

    // Controls for bound settings the page has none of; hidden while empty.
    QWidget* m_spare = nullptr;
    // Created in the constructor after the controls exist; SetDefaults needs it.
    std::unique_ptr<CSettingBinder> m_binder;
};

}  // namespace k900
