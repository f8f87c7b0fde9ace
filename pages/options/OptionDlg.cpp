/*
 * Builds and runs the Option1 page of the radio settings. Most controls are tied to option1
 * settings through a CSettingBinder, which shows defaults, loads and saves them. The priority and
 * emergency channels are handled by hand: the image stores each as a global channel number, the
 * page shows it as a group list plus a channel list, and it tracks it in a member pair that
 * IOption1Links reports. Every change to either pair asks the channel page to rebuild its grid.
 * The User Set Mode check boxes enable their value lists, and a running count keeps at least one
 * of them checked.
 */
#include "OptionDlg.h"

#include "CharFilter.h"
#include "image/ChannelFields.h"
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "image/Settings.h"
#include "pages/DropList.h"
#include "pages/SettingBinding.h"
#include "ui/Profile.h"
#include "ui/UiServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace k900 {

namespace {

// First item of each group list, standing for no channel; OnEmergencyTypeChanged compares the
// list's text against it.
const QString kNone = QStringLiteral("None");

// The rows sit closer than the style's default, so that the User Set Mode
// list fits the window's height at the size it opens at.
constexpr int kRowSpacing = 2;

// Backlight list index at which the duration list is enabled, both on a user choice and in
// EnableUserSetItem.
constexpr int kBacklightAuto = 2;
// List index that switches the dependents on: focus to the password edit, the TOT values, and the
// penalty time.
constexpr int kOn = 1;

// Check box texts of the User Set Mode, in the bit order of byte 145.
constexpr int kUserSetIds[kUserSetItemCount] = {
    COptionDlg::IDC_USE_BEEP,     COptionDlg::IDC_USE_BACKLIGHT, COptionDlg::IDC_USE_VOX,
    COptionDlg::IDC_USE_TOT,      COptionDlg::IDC_USE_SQUELCH,   COptionDlg::IDC_USE_MIC_SENSE,
    COptionDlg::IDC_USE_COMPANDER, COptionDlg::IDC_USE_PTT_ID};
// Same order as kUserSetIds; BuildUserSetBox pairs text and control number by index, and that
// index is the item number used everywhere else on the page.
const char* const kUserSetTexts[kUserSetItemCount] = {"Beep",        "Backlight", "VOX Lv.",   "TOT",
                                                      "Squelch Lv.", "MIC Sense", "Compander", "PTT ID"};
// Item numbers index m_userSetBoxes and pick the case in EnableUserSetItem, so their order must
// match kUserSetIds and kUserSetTexts.
enum UserSetItem { kItemBeep, kItemBacklight, kItemVox, kItemTot, kItemSquelch, kItemMicSense, kItemCompander,
                   kItemPttId };


// An edit that takes only the characters of the alphabet, up to maxLength.
QLineEdit* MakeFilteredEdit(int id, const QString& alphabet, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, id);
    // The filter, not setMaxLength, enforces the length, so pasted text is cut where it was
    // inserted; being parented to the edit, it is deleted with it.
    edit->setValidator(new CCharFilter(alphabet, maxLength, edit));
    return edit;
}

// The page's controls and the settings they show. The bytes of the emergency
// call (30) and of the scan (50) are the page's alone: the save clears their
// other bits, the priority-group bit among them.
std::vector<SettingBinding> Option1Bindings()
{
    using D = COptionDlg;
    // Each entry pairs a control number with a setting path of the option1 page. The group and
    // channel lists have no entry: LoadFromImage and SaveToImage move those by hand.
    return PageBindings("option1", {
        {D::IDC_START_LOGO, "option1.start_logo"},
        {D::IDC_PASSWORD_LIST, "option1.password_on"},
        {D::IDC_PASSWORD, "option1.password"},
        {D::IDC_CHANNEL_SCAN_NO, "option1.channel_scan_no"},
        {D::IDC_SCAN_SPEED, "option1.scan_speed"},
        {D::IDC_SCAN_DELAY, "option1.scan_delay"},
        {D::IDC_LOOKBACK, "option1.lookback_time"},
        {D::IDC_TX_CHANNEL_P, "option1.tx_channel_p", true},
        {D::IDC_TX_CHANNEL_N, "option1.tx_channel_n"},
        {D::IDC_ALL_GROUP_SCAN, "option1.scan_range"},
        {D::IDC_POWER_ON_SCAN, "option1.power_on_scan"},
        {D::IDC_EMERGENCY_TYPE, "option1.emergency_type", true},
        {D::IDC_CYCLE, "option1.cycle"},
        {D::IDC_RX_TIME, "option1.rx_time"},
        {D::IDC_TX_TIME, "option1.tx_time"},
        {D::IDC_EMERGENCY_ID, "option1.emergency_id"},
        {D::IDC_LONE_WORKER_ID, "option1.lone_worker_id"},
        {D::IDC_EMERGENCY_EFFECT, "option1.emergency_effect"},
        {D::IDC_ALERT_BEEPS, "option1.alert_beeps"},
        {D::IDC_USE_BEEP, "option1.user_set_mode.beep"},
        {D::IDC_USE_BACKLIGHT, "option1.user_set_mode.backlight"},
        {D::IDC_USE_VOX, "option1.user_set_mode.vox"},
        {D::IDC_USE_TOT, "option1.user_set_mode.tot"},
        {D::IDC_USE_SQUELCH, "option1.user_set_mode.squelch"},
        {D::IDC_USE_MIC_SENSE, "option1.user_set_mode.mic_sense"},
        {D::IDC_USE_COMPANDER, "option1.user_set_mode.compander"},
        {D::IDC_USE_PTT_ID, "option1.user_set_mode.ptt_id"},
        {D::IDC_BEEP, "option1.beep"},
        {D::IDC_BACKLIGHT, "option1.backlight"},
        {D::IDC_DURATION, "option1.backlight_duration"},
        {D::IDC_VOX_LEVEL, "option1.vox_level"},
        {D::IDC_VOX, "option1.vox"},
        {D::IDC_VOX_DELAY, "option1.vox_delay"},
        {D::IDC_TOT, "option1.tot"},
        {D::IDC_TOT_TIME, "option1.tot_time"},
        {D::IDC_TOT_WARNING, "option1.tot_warning"},
        {D::IDC_PENALTY_TIMER, "option1.penalty_timer"},
        {D::IDC_PENALTY_TIME, "option1.penalty_time"},
        {D::IDC_SQUELCH, "option1.squelch"},
        {D::IDC_MIC_SENSE, "option1.mic_sense"},
        {D::IDC_COMPANDER, "option1.compander"},
        {D::IDC_PTT_ID, "option1.ptt_id"},
    });
}

// A channel list holds channel numbers once a group is chosen and is empty
// before: it keeps the same narrow width either way.
void KeepChannelListNarrow(CDropList* list)
{
    // The list keeps the width of this text while it holds no items.
    list->SetEmptyWidthText(QStringLiteral("000"));
}

}  // namespace

QString DefaultPowerOnPassword()
{
    // Reads the Default Password key of the profile's Settings section, falling back to the
    // built-in value when the profile has none.
    return ProfileString(QStringLiteral("Settings"), QStringLiteral("Default Password"), QStringLiteral("7146"));
}

COptionDlg::COptionDlg(CPageHost& host, QWidget* parent) : CTabPage(parent), m_host(host)
{
    // Controls come first, because the binder looks them up by control number and takes m_spare,
    // both made here; SetDefaults uses the binder, so it runs last.
    BuildControls();
    m_binder = std::make_unique<CSettingBinder>(*this, Option1Bindings(), m_spare);
    SetDefaults();
}

// Defaulted here, where CSettingBinder is a complete type, because the header only declares it and
// m_binder's unique_ptr must delete it.
COptionDlg::~COptionDlg() = default;

// --- building ----------------------------------------------------------------

void COptionDlg::BuildControls()
{
    m_startLogo = new QLineEdit(this);
    SetControlId(m_startLogo, IDC_START_LOGO);
    // The logo's length is capped by the edit itself, and any character may be typed.
    m_startLogo->setMaxLength(kStartLogoWidth);
    m_startLogo->setAlignment(Qt::AlignCenter);
    m_passwordList = new CDropList(IDC_PASSWORD_LIST, this);
    m_passwordList->SetItems(CatalogueItems("option1.password_on"));
    m_password = MakeFilteredEdit(IDC_PASSWORD, QStringLiteral("0123456789"), kPasswordWidth, this);
    m_password->setAlignment(Qt::AlignCenter);
    m_password->setMaximumWidth(80);
    // The page filters this edit's events to learn when it loses focus; see eventFilter.
    m_password->installEventFilter(this);
    // activated fires on user choices only, not when code sets the index.
    connect(m_passwordList, &QComboBox::activated, this, &COptionDlg::OnPasswordSelected);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Start Logo"), this));
    top->addWidget(m_startLogo);
    top->addSpacing(24);
    top->addWidget(new QLabel(QStringLiteral("Password"), this));
    top->addWidget(m_passwordList);
    top->addWidget(m_password);
    top->addStretch(1);

    // User Set Mode is the longest list: it takes the whole height beside the
    // logo row, so the page fits the window at the size it opens at.
    auto* layout = new QGridLayout(this);
    // Row 0 holds the logo and password row across the two left columns, row 1 the Scan and
    // Emergency boxes, and column 2 the User Set Mode box over both rows.
    layout->addLayout(top, 0, 0, 1, 2);
    layout->addWidget(BuildScanBox(), 1, 0);
    layout->addWidget(BuildEmergencyBox(), 1, 1);
    layout->addWidget(BuildUserSetBox(), 0, 2, 2, 1);
    // Receives controls the binder makes for bound settings that have no control of their own on
    // the page; it stays hidden unless the binder shows it.
    m_spare = new QGroupBox(QStringLiteral("More Options"), this);
    m_spare->hide();
    layout->addWidget(m_spare, 2, 0, 1, 2);
    // Only the box row takes spare height, so the logo row stays compact.
    layout->setRowStretch(1, 1);
    // The top and bottom margins shrink to the row spacing, while left and right keep the style's
    // values.
    layout->setContentsMargins(layout->contentsMargins().left(), kRowSpacing, layout->contentsMargins().right(), kRowSpacing);
}

QWidget* COptionDlg::BuildScanBox()
{
    auto* box = new QGroupBox(QStringLiteral("Scan"), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(kRowSpacing);
    int row = 0;

    m_priorityGroupList = new CDropList(IDC_PRIORITY_GROUP, box);
    m_priorityChannelList = new CDropList(IDC_PRIORITY_CHANNEL, box);
    KeepChannelListNarrow(m_priorityChannelList);
    AddLabelledRow(grid, row++, QStringLiteral("Priority Group/Ch"), m_priorityGroupList, m_priorityChannelList);
    // Choosing a group refills the channel list and takes its first channel.
    connect(m_priorityGroupList, &QComboBox::activated, this, &COptionDlg::OnPriorityGroupSelected);
    // Focus refills the groups so that groups changed on the channel page appear before the list
    // is opened.
    connect(m_priorityGroupList, &CDropList::focusEntered, this, [this] { OnGroupListFocus(m_priorityGroupList); });
    // Opening the channel list reruns the group handler, so the channels are refilled for the
    // current group and the choice resets to the first channel, with its lookback check, before
    // the user picks.
    connect(m_priorityChannelList, &CDropList::aboutToDropDown, this, &COptionDlg::OnPriorityGroupSelected);
    connect(m_priorityChannelList, &QComboBox::activated, this, &COptionDlg::OnPriorityChannelSelected);

    m_channelScanNo = new CDropList(IDC_CHANNEL_SCAN_NO, box);
    m_channelScanNo->SetItems(CatalogueItems("option1.channel_scan_no"));
    AddLabelledRow(grid, row++, QStringLiteral("Channel Scan No"), m_channelScanNo);

    m_scanSpeed = new CDropList(IDC_SCAN_SPEED, box);
    m_scanSpeed->SetItems(CatalogueItems("option1.scan_speed"));
    AddLabelledRow(grid, row++, QStringLiteral("Scan Speed Time (s)"), m_scanSpeed);
    m_scanDelay = new CDropList(IDC_SCAN_DELAY, box);
    m_scanDelay->SetItems(CatalogueItems("option1.scan_delay"));
    AddLabelledRow(grid, row++, QStringLiteral("Scan Delay Time (s)"), m_scanDelay);
    m_lookback = new CDropList(IDC_LOOKBACK, box);
    m_lookback->SetItems(CatalogueItems("option1.lookback_time"));
    AddLabelledRow(grid, row++, QStringLiteral("Lookback Time (s)"), m_lookback);

    m_txChannelP = new CDropList(IDC_TX_CHANNEL_P, box);
    m_txChannelP->SetItems(CatalogueItems("option1.tx_channel_p"));
    AddLabelledRow(grid, row++, QStringLiteral("TX Channel(P)"), m_txChannelP);
    m_txChannelN = new CDropList(IDC_TX_CHANNEL_N, box);
    m_txChannelN->SetItems(CatalogueItems("option1.tx_channel_n"));
    AddLabelledRow(grid, row++, QStringLiteral("TX Channel(N)"), m_txChannelN);

    // The two radio texts are the first two catalogue items; QStringList::value gives an empty
    // text if the catalogue holds fewer.
    const QStringList scanRanges = CatalogueItems("option1.scan_range");
    m_allGroupScan = new QRadioButton(scanRanges.value(0), box);
    SetControlId(m_allGroupScan, IDC_ALL_GROUP_SCAN);
    m_currentGroupScan = new QRadioButton(scanRanges.value(1), box);
    SetControlId(m_currentGroupScan, IDC_CURRENT_GROUP_SCAN);
    m_scanRangeGroup = new QButtonGroup(box);
    // Button IDs follow the catalogue index of each text, and the button group makes the pair
    // exclusive.
    m_scanRangeGroup->addButton(m_allGroupScan, 0);
    m_scanRangeGroup->addButton(m_currentGroupScan, 1);
    grid->addWidget(m_allGroupScan, row++, 0, 1, 3);
    grid->addWidget(m_currentGroupScan, row++, 0, 1, 3);

    m_powerOnScan = new QCheckBox(QStringLiteral("Power-on Scan"), box);
    SetControlId(m_powerOnScan, IDC_POWER_ON_SCAN);
    grid->addWidget(m_powerOnScan, row++, 0, 1, 3);
    // The stretch goes to the empty row below the last one, keeping the rows packed at the top.
    grid->setRowStretch(row, 1);
    return box;
}

QWidget* COptionDlg::BuildEmergencyBox()
{
    auto* box = new QGroupBox(QStringLiteral("Emergency Call"), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(kRowSpacing);
    int row = 0;

    m_emergencyType = new CDropList(IDC_EMERGENCY_TYPE, box);
    m_emergencyType->SetItems(CatalogueItems("option1.emergency_type"));
    AddLabelledRow(grid, row++, QStringLiteral("Emergency Ch. Type"), m_emergencyType);
    // Only the type decides whether the group and channel lists are usable; see
    // OnEmergencyTypeChanged.
    connect(m_emergencyType, &QComboBox::activated, this, &COptionDlg::OnEmergencyTypeChanged);

    m_emergencyGroupList = new CDropList(IDC_EMERGENCY_GROUP, box);
    m_emergencyChannelList = new CDropList(IDC_EMERGENCY_CHANNEL, box);
    KeepChannelListNarrow(m_emergencyChannelList);
    AddLabelledRow(grid, row++, QStringLiteral("Emergency Group/Ch"), m_emergencyGroupList, m_emergencyChannelList);
    connect(m_emergencyGroupList, &QComboBox::activated, this, &COptionDlg::OnEmergencyGroupSelected);
    connect(m_emergencyGroupList, &CDropList::focusEntered, this, [this] { OnGroupListFocus(m_emergencyGroupList); });
    connect(m_emergencyChannelList, &CDropList::aboutToDropDown, this, &COptionDlg::OnEmergencyGroupSelected);
    connect(m_emergencyChannelList, &QComboBox::activated, this, &COptionDlg::OnEmergencyChannelSelected);

    m_cycle = new CDropList(IDC_CYCLE, box);
    m_cycle->SetItems(CatalogueItems("option1.cycle"));
    AddLabelledRow(grid, row++, QStringLiteral("Cycle"), m_cycle);
    m_rxTime = new CDropList(IDC_RX_TIME, box);
    m_rxTime->SetItems(CatalogueItems("option1.rx_time"));
    AddLabelledRow(grid, row++, QStringLiteral("RX Time (s)"), m_rxTime);
    m_txTime = new CDropList(IDC_TX_TIME, box);
    m_txTime->SetItems(CatalogueItems("option1.tx_time"));
    AddLabelledRow(grid, row++, QStringLiteral("TX Time (s)"), m_txTime);

    // ID edits take only the DTMF digits, letters shown in upper case, up to kIdDigitsWidth.
    m_emergencyId = MakeFilteredEdit(IDC_EMERGENCY_ID, DtmfAlphabet(), kIdDigitsWidth, box);
    AddLabelledRow(grid, row++, QStringLiteral("Emergency ID"), m_emergencyId);
    m_loneWorkerId = MakeFilteredEdit(IDC_LONE_WORKER_ID, DtmfAlphabet(), kIdDigitsWidth, box);
    AddLabelledRow(grid, row++, QStringLiteral("LoneWoker ID"), m_loneWorkerId);

    m_emergencyEffect = new QCheckBox(QStringLiteral("Emergency Effect"), box);
    SetControlId(m_emergencyEffect, IDC_EMERGENCY_EFFECT);
    grid->addWidget(m_emergencyEffect, row++, 0, 1, 3);
    // clicked is emitted for user clicks only, not for a programmatic setChecked, so LoadFromImage
    // and SetDefaults set the alert-beep state themselves.
    connect(m_emergencyEffect, &QCheckBox::clicked, this, [this](bool on) { m_alertBeeps->setEnabled(on); });
    m_alertBeeps = new CDropList(IDC_ALERT_BEEPS, box);
    m_alertBeeps->SetItems(CatalogueItems("option1.alert_beeps"));
    AddLabelledRow(grid, row++, QStringLiteral("The number of alert beep"), m_alertBeeps);
    // The longest label of the box goes on two lines rather than widen the page.
    if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row - 1, 0)->widget())) label->setWordWrap(true);
    grid->setRowStretch(row, 1);
    return box;
}

QWidget* COptionDlg::BuildUserSetBox()
{
    auto* box = new QGroupBox(QStringLiteral("User Set Mode"), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(kRowSpacing);
    const QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(margins.left(), kRowSpacing, margins.right(), kRowSpacing);
    for (int item = 0; item < kUserSetItemCount; ++item) {
        // Each box gets its text and control number from the tables by the same index, so item,
        // box and ID stay aligned.
        m_userSetBoxes[item] = new QCheckBox(QString::fromLatin1(kUserSetTexts[item]), box);
        SetControlId(m_userSetBoxes[item], kUserSetIds[item]);
        // item is captured by value, so each box reports its own item number.
        connect(m_userSetBoxes[item], &QCheckBox::clicked, this,
                [this, item](bool checked) { OnUserSetClicked(item, checked); });
    }
    // Every value list is filled from the catalogue entry of its setting.
    auto list = [box](int id, const char* setting) {
        auto* l = new CDropList(id, box);
        l->SetItems(CatalogueItems(setting));
        return l;
    };
    m_beep = list(IDC_BEEP, "option1.beep");
    m_backlight = list(IDC_BACKLIGHT, "option1.backlight");
    m_duration = list(IDC_DURATION, "option1.backlight_duration");
    m_voxLevel = list(IDC_VOX_LEVEL, "option1.vox_level");
    m_vox = list(IDC_VOX, "option1.vox");
    m_voxDelay = list(IDC_VOX_DELAY, "option1.vox_delay");
    m_tot = list(IDC_TOT, "option1.tot");
    m_totTime = list(IDC_TOT_TIME, "option1.tot_time");
    m_totWarning = list(IDC_TOT_WARNING, "option1.tot_warning");
    m_penaltyTimer = list(IDC_PENALTY_TIMER, "option1.penalty_timer");
    m_penaltyTime = list(IDC_PENALTY_TIME, "option1.penalty_time");
    m_squelch = list(IDC_SQUELCH, "option1.squelch");
    m_micSense = list(IDC_MIC_SENSE, "option1.mic_sense");
    m_compander = list(IDC_COMPANDER, "option1.compander");
    m_pttId = list(IDC_PTT_ID, "option1.ptt_id");

    // A disabled list cannot be activated by the user, so these handlers run only while their User
    // Set Mode item is on; the load path sets the same states through EnableUserSetItem.
    connect(m_backlight, &QComboBox::activated, this,
            [this](int index) { m_duration->setEnabled(index == kBacklightAuto); });
    connect(m_tot, &QComboBox::activated, this, &COptionDlg::EnableTotValues);
    connect(m_penaltyTimer, &QComboBox::activated, this,
            [this](int index) { m_penaltyTime->setEnabled(index == kOn); });

    int row = 0;
    // row is captured by reference, so each call places its pair on the next row.
    auto add = [&](QWidget* a, QWidget* b) {
        grid->addWidget(a, row, 0);
        grid->addWidget(b, row++, 1);
    };
    auto label = [box](const char* text) { return new QLabel(QString::fromLatin1(text), box); };
    // Check boxes appear in item order, each followed by the indented rows of values that its item
    // enables; EnableUserSetItem switches those same lists.
    add(m_userSetBoxes[kItemBeep], m_beep);
    add(m_userSetBoxes[kItemBacklight], m_backlight);
    add(label("    Duration (s)"), m_duration);
    add(m_userSetBoxes[kItemVox], m_voxLevel);
    add(label("    VOX"), m_vox);
    add(label("    Delay Time (s)"), m_voxDelay);
    add(m_userSetBoxes[kItemTot], m_tot);
    add(label("    TOT Time (s)"), m_totTime);
    add(label("    TOT Warning"), m_totWarning);
    add(label("    Penalty Timer (s)"), m_penaltyTimer);
    add(label("    Penalty Time (s)"), m_penaltyTime);
    add(m_userSetBoxes[kItemSquelch], m_squelch);
    add(m_userSetBoxes[kItemMicSense], m_micSense);
    add(m_userSetBoxes[kItemCompander], m_compander);
    add(m_userSetBoxes[kItemPttId], m_pttId);
    grid->setRowStretch(row, 1);
    return box;
}

// --- page protocol -----------------------------------------------------------

void COptionDlg::SetDefaults()
{
    // Bound controls get the image's default values; the unbound group and channel lists are reset
    // below by hand.
    m_binder->ShowDefaults(m_host.Image());

    // Until a load fills the groups, None is the only choice.
    m_priorityGroupList->SetItems({kNone});
    m_priorityGroupList->setCurrentIndex(0);
    m_priorityChannelList->clear();
    m_priorityChannelList->setEnabled(false);

    m_emergencyGroupList->SetItems({kNone});
    m_emergencyGroupList->setCurrentIndex(0);
    // The emergency group list is enabled whatever type is shown; the next LoadFromImage sets it
    // from the type.
    m_emergencyGroupList->setEnabled(true);
    m_emergencyChannelList->clear();
    m_emergencyChannelList->setEnabled(false);
    m_alertBeeps->setEnabled(true);

    // Every item is enabled and counted as checked.
    for (int item = 0; item < kUserSetItemCount; ++item) EnableUserSetItem(item, true);
    m_userSetCount = kUserSetItemCount;

    m_priorityGroup = m_priorityChannel = 0;
    m_emergencyGroup = m_emergencyChannel = 0;
    // The cleared channel pairs reach the channel page, which redraws without the old marks.
    RefreshChannelGrid();
}

void COptionDlg::LoadFromImage()
{
    const CRadioImage& image = m_host.Image();
    // The binder runs first, so the check box states read below are the ones it just loaded.
    m_binder->Load(image);

    // The priority and emergency channels: a global channel number shown as
    // a group and a channel.
    FillEligibleGroups(m_priorityGroupList);
    // Both group lists must hold the eligible groups before ShowChannelPair selects a group by its
    // text.
    FillEligibleGroups(m_emergencyGroupList);
    // A global number becomes a group and a channel; group 0 means none, and ShowChannelPair then
    // shows None.
    const ChannelRef priority = ChannelOfGlobal(image, ReadSettingField(image, "option1.priority_channel"));
    const ChannelRef emergency = ChannelOfGlobal(image, ReadSettingField(image, "option1.emergency_channel"));
    // The members follow the image, whatever the lists manage to select.
    m_priorityGroup = priority.group;
    m_priorityChannel = priority.channel;
    m_emergencyGroup = emergency.group;
    m_emergencyChannel = emergency.channel;
    ShowChannelPair(m_priorityGroupList, m_priorityChannelList, priority);
    ShowChannelPair(m_emergencyGroupList, m_emergencyChannelList, emergency);

    // Set directly, because a check state set by code raises no clicked signal.
    m_alertBeeps->setEnabled(m_emergencyEffect->isChecked());
    // Count and enabled states are rebuilt from the loaded boxes; a load with none checked leaves
    // a count of zero.
    m_userSetCount = 0;
    for (int item = 0; item < kUserSetItemCount; ++item) {
        const bool on = m_userSetBoxes[item]->isChecked();
        m_userSetCount += on;
        EnableUserSetItem(item, on);
    }

    // Runs last because it overrides the enabling that ShowChannelPair did for the emergency
    // lists, and it refreshes the channel grid.
    OnEmergencyTypeChanged();
}

void COptionDlg::SaveToImage()
{
    CRadioImage& image = m_host.Image();
    // Bound settings are written first, and the derived start_logo_present field is computed
    // afterwards, so it reads the values just saved.
    m_binder->Save(image);
    ComputeDerived(image, "start_logo_present");
    // The channel pairs are written from the lists' current numbers, not from the member pairs.
    WriteSettingField(image, "option1.emergency_channel",
                      GlobalChannelOf(image, {m_emergencyGroupList->Number(), m_emergencyChannelList->Number()}));
    WriteSettingField(image, "option1.priority_channel",
                      GlobalChannelOf(image, {m_priorityGroupList->Number(), m_priorityChannelList->Number()}));
    // The channel scan number shares a byte with the DTMF page, which keeps it.
    m_host.StoredChannelScanNo() = m_channelScanNo->currentIndex();
}

bool COptionDlg::EmergencyIsFixedChannel() const
{
    // Index 0 of the type list counts as a fixed channel, as stored value 0 does in
    // CImageOptionLinks.
    return m_emergencyType->currentIndex() == 0;
}

// --- groups and channels -----------------------------------------------------

void COptionDlg::FillEligibleGroups(CDropList* list)
{
    // None stays first, so list index 0 still means no group after a refill.
    list->SetItems(QStringList{kNone} + NumberItems(EligibleGroups(m_host.Image())));
}

void COptionDlg::FillProgrammedChannels(CDropList* list, int group)
{
    // Only the group's programmed channels are offered, with no None entry.
    list->SetItems(NumberItems(ProgrammedChannels(m_host.Image(), group)));
}

void COptionDlg::ShowChannelPair(CDropList* groupList, CDropList* channelList, ChannelRef ref)
{
    // Group 0 means no channel: the group list shows None and the channel list is emptied and
    // disabled, whatever the channel number.
    if (ref.group == 0) {
        groupList->setCurrentIndex(0);
        channelList->clear();
        channelList->setEnabled(false);
        return;
    }
    // Groups and channels are selected by the text of their numbers, so the channel list is
    // refilled for this group before its channel is picked.
    groupList->SelectText(QString::number(ref.group));
    channelList->setEnabled(true);
    FillProgrammedChannels(channelList, ref.group);
    channelList->SelectText(QString::number(ref.channel));
}

bool COptionDlg::HasLookback(int group, int channel) const
{
    // Zero in either part means no channel, which has no lookback.
    if (group == 0 || channel == 0) return false;
    // Records are indexed from 0, so group 3, channel 5 reads record (2, 4); any set lookback bit
    // counts.
    return ReadRecordBits(m_host.Image(), group - 1, channel - 1, kLookbackBits) != 0;
}

void COptionDlg::ClearPriority()
{
    // Resets the page only; the image's priority-group flag is written by OnPriorityGroupSelected.
    m_priorityGroupList->setCurrentIndex(0);
    m_priorityChannelList->clear();
    m_priorityChannelList->setEnabled(false);
    m_priorityGroup = m_priorityChannel = 0;
}

void COptionDlg::RefreshChannelGrid()
{
    // Does nothing while the host has no channel page.
    if (IChannelPageLinks* channels = m_host.ChannelPage()) channels->RebuildGrid();
}

void COptionDlg::OnGroupListFocus(CDropList* list)
{
    // The groups may have changed on the channel page: list them again and
    // keep the group that was chosen.
    const QString chosen = list->currentText();
    FillEligibleGroups(list);
    list->SelectText(chosen);
}

void COptionDlg::OnPriorityGroupSelected()
{
    const int group = m_priorityGroupList->Number();
    // None clears the pair and the image's priority-group flag.
    if (group == 0) {
        ClearPriority();
        SetPriorityGroupChosen(m_host.Image(), false);
        RefreshChannelGrid();
        return;
    }
    m_priorityChannelList->setEnabled(true);
    // The flag is written to the image at once, before the channel is known.
    SetPriorityGroupChosen(m_host.Image(), true);
    FillProgrammedChannels(m_priorityChannelList, group);
    // The first programmed channel becomes the priority channel at once.
    m_priorityChannelList->setCurrentIndex(0);
    m_priorityGroup = group;
    m_priorityChannel = m_priorityChannelList->Number();
    // A lookback channel cannot be the priority channel: the error is shown and the page's pair is
    // cleared.
    if (HasLookback(m_priorityGroup, m_priorityChannel)) {
        ShowMessage(this, QStringLiteral("This channel is lookback-ON channel."), QStringLiteral("Error"),
                    MsgIcon::Error);
        ClearPriority();
    }
    RefreshChannelGrid();
}

void COptionDlg::OnPriorityChannelSelected()
{
    m_priorityChannel = m_priorityChannelList->Number();
    // m_priorityGroup holds the group chosen last, so the check covers the new pair.
    if (HasLookback(m_priorityGroup, m_priorityChannel)) {
        ShowMessage(this, QStringLiteral("This channel is lookback-ON channel."), QStringLiteral("Error"),
                    MsgIcon::Error);
        // Resetting the group list to None and rerunning the group handler clears the pair and the
        // flag and refreshes the grid, so the refresh below is skipped.
        m_priorityGroupList->setCurrentIndex(0);
        OnPriorityGroupSelected();
        return;
    }
    RefreshChannelGrid();
}

void COptionDlg::OnEmergencyGroupSelected()
{
    // Works like the priority group, but with no lookback check and no image flag.
    const int group = m_emergencyGroupList->Number();
    if (group == 0) {
        m_emergencyChannelList->clear();
        m_emergencyChannelList->setEnabled(false);
        m_emergencyGroup = m_emergencyChannel = 0;
    } else {
        m_emergencyChannelList->setEnabled(true);
        FillProgrammedChannels(m_emergencyChannelList, group);
        m_emergencyChannelList->setCurrentIndex(0);
        m_emergencyGroup = group;
        m_emergencyChannel = m_emergencyChannelList->Number();
    }
    RefreshChannelGrid();
}

void COptionDlg::OnEmergencyChannelSelected()
{
    // No check here: any programmed channel may be the emergency channel.
    m_emergencyChannel = m_emergencyChannelList->Number();
    RefreshChannelGrid();
}

void COptionDlg::OnEmergencyTypeChanged()
{
    const bool fixed = EmergencyIsFixedChannel();
    // Both lists are usable only for a fixed-channel type, and the channel list also needs a group
    // other than None.
    m_emergencyGroupList->setEnabled(fixed);
    m_emergencyChannelList->setEnabled(fixed && m_emergencyGroupList->currentText() != kNone);
    RefreshChannelGrid();
}

// --- password ------------------------------------------------------------------

void COptionDlg::OnPasswordSelected()
{
    // Moving focus into the edit makes leaving it run OnPasswordEditLeft, which fills an empty
    // password.
    if (m_passwordList->currentIndex() == kOn) m_password->setFocus();
}

void COptionDlg::OnPasswordEditLeft()
{
    // Only when the password is switched on; an empty password with it off stays empty.
    if (m_passwordList->currentIndex() == kOn && m_password->text().isEmpty())
        m_password->setText(DefaultPowerOnPassword());
}

bool COptionDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on to the base in every case, so the edit still gets its focus-out.
    if (watched == m_password && event->type() == QEvent::FocusOut) OnPasswordEditLeft();
    return CTabPage::eventFilter(watched, event);
}

// --- User Set Mode -----------------------------------------------------------

void COptionDlg::OnUserSetClicked(int item, bool checked)
{
    // Checking always succeeds and enables the item's lists.
    if (checked) {
        ++m_userSetCount;
        EnableUserSetItem(item, true);
        return;
    }
    // One item at least stays for the radio user.
    if (m_userSetCount <= 1) {
        m_userSetBoxes[item]->setChecked(true);
        return;
    }
    EnableUserSetItem(item, false);
    --m_userSetCount;
}

void COptionDlg::EnableUserSetItem(int item, bool on)
{
    // Only enabled states change here; the callers keep the count.
    switch (item) {
    case kItemBeep: m_beep->setEnabled(on); break;
    case kItemBacklight:
        m_backlight->setEnabled(on);
        // Duration follows both the item and the backlight choice.
        m_duration->setEnabled(on && m_backlight->currentIndex() == kBacklightAuto);
        break;
    case kItemVox:
        m_vox->setEnabled(on);
        m_voxDelay->setEnabled(on);
        m_voxLevel->setEnabled(on);
        break;
    case kItemTot:
        m_tot->setEnabled(on);
        if (on) {
            // Turning TOT on sets each dependent list from the current TOT and penalty timer
            // choices rather than enabling all four.
            EnableTotValues();
        } else {
            // Off disables the TOT list and all of its dependents.
            for (CDropList* list : {m_totTime, m_totWarning, m_penaltyTimer, m_penaltyTime}) list->setEnabled(false);
        }
        break;
    case kItemSquelch: m_squelch->setEnabled(on); break;
    case kItemMicSense: m_micSense->setEnabled(on); break;
    case kItemCompander: m_compander->setEnabled(on); break;
    case kItemPttId: m_pttId->setEnabled(on); break;
    default: break;
    }
}

void COptionDlg::EnableTotValues()
{
    // Penalty time needs both TOT on and the penalty timer on; the other three need only TOT on.
    const bool on = m_tot->currentIndex() == kOn;
    m_totTime->setEnabled(on);
    m_totWarning->setEnabled(on);
    m_penaltyTimer->setEnabled(on);
    m_penaltyTime->setEnabled(on && m_penaltyTimer->currentIndex() == kOn);
}

}  // namespace k900
