// The Option1 page: start logo, password, scan, emergency call and the User
// Set Mode. It also keeps the priority and emergency channels that the
// channel page marks and protects.
#pragma once

#include "image/SystemOptions.h"
#include "pages/PageHost.h"
#include "ui/TabPage.h"

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace k900 {

class CDropList;
class CSettingBinder;

// While it exists, the page answers IOption1Links for other pages from its tracked pairs and its
// emergency type list.
class COptionDlg : public CTabPage, public IOption1Links {
    Q_OBJECT
public:
    enum { IDD = 131 };
    // Control numbers.
    enum : int {
        // Each number is given to its control with SetControlId and is how Option1Bindings names
        // that control to the binder.
        IDC_START_LOGO = 1008,
        IDC_PASSWORD_LIST = 1277,
        IDC_PASSWORD = 1011,
        IDC_PRIORITY_GROUP = 1082,
        IDC_PRIORITY_CHANNEL = 1084,
        IDC_CHANNEL_SCAN_NO = 1054,
        IDC_SCAN_SPEED = 1049,
        IDC_SCAN_DELAY = 1050,
        IDC_LOOKBACK = 1051,
        IDC_TX_CHANNEL_P = 1100,
        IDC_TX_CHANNEL_N = 1102,
        IDC_ALL_GROUP_SCAN = 1098,
        IDC_CURRENT_GROUP_SCAN = 1101,
        IDC_POWER_ON_SCAN = 1089,
        IDC_EMERGENCY_TYPE = 1214,
        IDC_EMERGENCY_GROUP = 1085,
        IDC_EMERGENCY_CHANNEL = 1086,
        IDC_CYCLE = 1063,
        IDC_RX_TIME = 1064,
        IDC_TX_TIME = 1065,
        IDC_EMERGENCY_ID = 1014,
        IDC_LONE_WORKER_ID = 1015,
        IDC_EMERGENCY_EFFECT = 1087,
        IDC_ALERT_BEEPS = 1331,
        IDC_USE_BEEP = 1149,
        IDC_BEEP = 1013,
        IDC_USE_BACKLIGHT = 1150,
        IDC_BACKLIGHT = 1018,
        IDC_DURATION = 1020,
        IDC_USE_VOX = 1156,
        IDC_VOX_LEVEL = 1053,
        IDC_VOX = 1028,
        IDC_VOX_DELAY = 1045,
        IDC_USE_TOT = 1154,
        IDC_TOT = 1046,
        IDC_TOT_TIME = 1055,
        IDC_TOT_WARNING = 1097,
        IDC_PENALTY_TIMER = 1048,
        IDC_PENALTY_TIME = 1061,
        IDC_USE_SQUELCH = 1153,
        IDC_SQUELCH = 1022,
        IDC_USE_MIC_SENSE = 1152,
        IDC_MIC_SENSE = 1026,
        IDC_USE_COMPANDER = 1201,
        IDC_COMPANDER = 1281,
        IDC_USE_PTT_ID = 1457,
        IDC_PTT_ID = 1282,
    };

    explicit COptionDlg(CPageHost& host, QWidget* parent = nullptr);
    ~COptionDlg() override;

    void SetDefaults() override;
    void LoadFromImage() override;
    void SaveToImage() override;

    // IOption1Links
    ChannelRef PriorityChannel() const override { return {m_priorityGroup, m_priorityChannel}; }
    // Both pairs come from the members kept by the handlers and LoadFromImage, not from the lists;
    // a group of 0 means none was chosen.
    ChannelRef EmergencyChannel() const override { return {m_emergencyGroup, m_emergencyChannel}; }
    // True while the emergency type list shows index 0.
    bool EmergencyIsFixedChannel() const override;

    // Number of checked User Set Mode boxes, as counted by SetDefaults, LoadFromImage and
    // OnUserSetClicked.
    int UserSetCount() const { return m_userSetCount; }

private:
    // Called once by the constructor, before the binder exists.
    void BuildControls();
    QWidget* BuildScanBox();
    QWidget* BuildEmergencyBox();
    QWidget* BuildUserSetBox();

    // Lists of groups and channels.
    void FillEligibleGroups(CDropList* list);
    // Channel lists hold no None entry; only group lists do.
    void FillProgrammedChannels(CDropList* list, int group);
    void ShowChannelPair(CDropList* groupList, CDropList* channelList, ChannelRef ref);
    // Takes 1-based group and channel numbers, and 0 in either gives false.
    bool HasLookback(int group, int channel) const;
    // Resets the priority lists and pair to none without touching the image.
    void ClearPriority();
    // Asks the channel page, if the host has one, to rebuild its grid after a change to either
    // channel pair or to the emergency type.
    void RefreshChannelGrid();

    // Handlers.
    void OnPriorityGroupSelected();
    // Rejects a lookback channel by resetting the priority group to None.
    void OnPriorityChannelSelected();
    void OnEmergencyGroupSelected();
    void OnEmergencyChannelSelected();
    // Also run at the end of LoadFromImage to set the lists' enabled state.
    void OnEmergencyTypeChanged();
    // Refills a group list on focus and keeps its chosen text.
    void OnGroupListFocus(CDropList* list);
    void OnPasswordSelected();
    void OnPasswordEditLeft();
    void OnUserSetClicked(int item, bool checked);
    // Sets the enabled state of one item's value lists and leaves the count alone.
    void EnableUserSetItem(int item, bool on);
    void EnableTotValues();

    // Watches only the password edit's focus-out.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Source of the image, the channel page and the stored channel scan number.
    CPageHost& m_host;

    QLineEdit* m_startLogo = nullptr;
    CDropList* m_passwordList = nullptr;
    QLineEdit* m_password = nullptr;

    CDropList* m_priorityGroupList = nullptr;
    CDropList* m_priorityChannelList = nullptr;
    CDropList* m_channelScanNo = nullptr;
    CDropList* m_scanSpeed = nullptr;
    CDropList* m_scanDelay = nullptr;
    CDropList* m_lookback = nullptr;
    CDropList* m_txChannelP = nullptr;
    CDropList* m_txChannelN = nullptr;
    QRadioButton* m_allGroupScan = nullptr;
    QRadioButton* m_currentGroupScan = nullptr;
    QButtonGroup* m_scanRangeGroup = nullptr;
    QCheckBox* m_powerOnScan = nullptr;

    CDropList* m_emergencyType = nullptr;
    CDropList* m_emergencyGroupList = nullptr;
    CDropList* m_emergencyChannelList = nullptr;
    CDropList* m_cycle = nullptr;
    CDropList* m_rxTime = nullptr;
    CDropList* m_txTime = nullptr;
    QLineEdit* m_emergencyId = nullptr;
    QLineEdit* m_loneWorkerId = nullptr;
    QCheckBox* m_emergencyEffect = nullptr;
    CDropList* m_alertBeeps = nullptr;

    CDropList* m_beep = nullptr;
    CDropList* m_backlight = nullptr;
    CDropList* m_duration = nullptr;
    CDropList* m_voxLevel = nullptr;
    CDropList* m_vox = nullptr;
    CDropList* m_voxDelay = nullptr;
    CDropList* m_tot = nullptr;
    CDropList* m_totTime = nullptr;
    CDropList* m_totWarning = nullptr;
    CDropList* m_penaltyTimer = nullptr;
    CDropList* m_penaltyTime = nullptr;
    CDropList* m_squelch = nullptr;
    CDropList* m_micSense = nullptr;
    CDropList* m_compander = nullptr;
    CDropList* m_pttId = nullptr;
    // In the bit order of byte 145.
    std::array<QCheckBox*, kUserSetItemCount> m_userSetBoxes{};

    // Tracked priority pair; group and channel 0 mean none.
    int m_priorityGroup = 0;
    int m_priorityChannel = 0;
    // Tracked emergency pair, kept by the emergency handlers and LoadFromImage.
    int m_emergencyGroup = 0;
    int m_emergencyChannel = 0;
    // SetDefaults replaces this in the constructor, and every load recounts it.
    int m_userSetCount = 8;

    // Controls for bound settings the page has none of; hidden while empty.
    QWidget* m_spare = nullptr;
    // Made in the constructor after the controls and destroyed in the destructor in the .cpp file.
    std::unique_ptr<CSettingBinder> m_binder;
};

// The power-on password that the page fills in when the password is switched
// on and left empty; a dealer may change it in the profile.
QString DefaultPowerOnPassword();

}  // namespace k900
