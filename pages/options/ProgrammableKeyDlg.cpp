/*
 * Builds the programmable-key page: the rotary selector, monitor and keypad lists, and a short-
 * and long-press list for each key, all mapped to the image by a CSettingBinder. Before a user
 * change each list records its current index in one shared field, m_previousSelection. The
 * activated handlers then check the new choice against the model, the rotary selector and the
 * UP/DOWN rules, and when they refuse it Undo puts that index back and a warning is shown.
 * LoadFromImage runs the short-key checks again on each loaded key, so stored values that break
 * the rules are set back to the first item.
 */
#include "ProgrammableKeyDlg.h"

#include "pages/DropList.h"
#include "pages/SettingBinding.h"
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "ui/UiServices.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace k900 {

namespace {

// Display labels only; indices 4 and 5 are UP and DOWN, which IsUpOrDown tests as key >= 4.
const char* const kKeyNames[kProgrammableKeyCount] = {"P0", "P1", "P2", "P3", "UP", "DOWN"};
// The highest channel the rotary selector can reach, as the warning in OnRotaryChanged states.
constexpr int kMaxRotaryChannels = 16;

const QString kChangeRotary = QStringLiteral("Change rotary selector operation");
const QString kNoScanOnUpDown = QStringLiteral("Scan function can't be assigned to UP and DOWN key.");

bool IsUpOrDown(int key)
{
    return key >= 4;
}

// Only these two models accept the sub-tone code list function; RefusedForModel refuses it on any
// other.
bool ModelHasSubToneList(int model)
{
    return model == kQV30DB || model == kQU30DB;
}

// Maps the shown text of a list to its function code, so the checks compare codes rather than
// indices.
std::uint8_t CodeOf(const CDropList* list)
{
    return KeyFunctionCode(list->currentText().toStdString());
}

// The page's controls and the settings they show, the rotary selector first
// and each key's short press before its long one: the settings' checks of a
// choice look at what is stored before it. The general byte (122) is the
// page's alone: the save clears its other bits.
std::vector<SettingBinding> KeyBindings()
{
    using D = CProgrammableKeyDlg;
    // The rotary entry is first, then the two general lists, then each key's short and long
    // entries in turn.
    std::vector<SettingBinding> lines{{D::IDC_ROTARY, "keys.rotary_selector", true},
                                      {D::IDC_MONITOR, "keys.monitor"},
                                      {D::IDC_KEYPAD, "keys.keypad"}};
    for (int k = 0; k < kProgrammableKeyCount; ++k) {
        lines.push_back({D::kShortIds[k], std::string("keys.") + kProgrammableKeyNames[k] + ".short"});
        lines.push_back({D::kLongIds[k], std::string("keys.") + kProgrammableKeyNames[k] + ".long"});
    }
    return PageBindings("keys", std::move(lines));
}

}  // namespace

CProgrammableKeyDlg::CProgrammableKeyDlg(CPageHost& host, QWidget* parent) : CTabPage(parent), m_host(host)
{
    BuildControls();
    m_binder = std::make_unique<CSettingBinder>(*this, KeyBindings(), m_spare);
    SetDefaults();
}

CProgrammableKeyDlg::~CProgrammableKeyDlg() = default;

void CProgrammableKeyDlg::BuildControls()
{
    auto* general = new QGroupBox(QStringLiteral("General Operation"), this);
    auto* generalGrid = new QGridLayout(general);
    m_rotary = new CDropList(IDC_ROTARY, general);
    m_rotary->SetItems(CatalogueItems("keys.rotary_selector"));
    m_monitor = new CDropList(IDC_MONITOR, general);
    m_monitor->SetItems(CatalogueItems("keys.monitor"));
    m_keypad = new CDropList(IDC_KEYPAD, general);
    m_keypad->SetItems(CatalogueItems("keys.keypad"));
    m_keypad->setEnabled(false);
    AddLabelledRow(generalGrid, 0, QStringLiteral("Rotary Selector"), m_rotary);
    AddLabelledRow(generalGrid, 1, QStringLiteral("Monitor"), m_monitor);
    AddLabelledRow(generalGrid, 2, QStringLiteral("Keypad"), m_keypad);
    generalGrid->setRowStretch(3, 1);
    // Stores the index before a user change, so a refused choice can be undone.
    connect(m_rotary, &CDropList::aboutToChangeByUser, this, [this] { m_previousSelection = m_rotary->currentIndex(); });
    connect(m_rotary, &QComboBox::activated, this, &CProgrammableKeyDlg::OnRotaryChanged);

    auto* keys = new QGroupBox(QStringLiteral("Programmable Keys"), this);
    auto* keyGrid = new QGridLayout(keys);
    keyGrid->addWidget(new QLabel(QStringLiteral("Short Key"), keys), 0, 1, Qt::AlignHCenter);
    keyGrid->addWidget(new QLabel(QStringLiteral("Long Key"), keys), 0, 2, Qt::AlignHCenter);
    // A long press cannot step channels or groups: its list leaves them out.
    const QStringList shortItems = CatalogueItems("keys.p0.short");
    const QStringList longItems = CatalogueItems("keys.p0.long");
    for (int key = 0; key < kProgrammableKeyCount; ++key) {
        m_short[key] = new CDropList(kShortIds[key], keys);
        m_short[key]->SetItems(shortItems);
        m_long[key] = new CDropList(kLongIds[key], keys);
        m_long[key]->SetItems(longItems);
        AddLabelledRow(keyGrid, key + 1, QString::fromLatin1(kKeyNames[key]), m_short[key], m_long[key]);
        for (CDropList* list : {m_short[key], m_long[key]})
            connect(list, &CDropList::aboutToChangeByUser, this, [this, list] { m_previousSelection = list->currentIndex(); });
        // The key index is captured so one handler serves every row.
        connect(m_short[key], &QComboBox::activated, this, [this, key] { OnShortKeyChanged(key); });
        connect(m_long[key], &QComboBox::activated, this, [this, key] { OnLongKeyChanged(key); });
    }
    keyGrid->setRowStretch(kProgrammableKeyCount + 1, 1);

    m_spare = new QGroupBox(QStringLiteral("More Options"), this);
    m_spare->hide();

    auto* row = new QHBoxLayout;
    row->addWidget(general, 0, Qt::AlignTop);
    row->addWidget(keys, 0, Qt::AlignTop);
    row->addWidget(m_spare, 0, Qt::AlignTop);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch(1);
}

// --- page protocol -----------------------------------------------------------

void CProgrammableKeyDlg::SetDefaults()
{
    m_binder->ShowDefaults(m_host.Image());
    // UP and DOWN have no long press unless a load sets one free.
    for (int key = 0; key < kProgrammableKeyCount; ++key) m_long[key]->setEnabled(!IsUpOrDown(key));
    // The shared undo slot is reset, so the first refusal goes back to index 0.
    m_previousSelection = 0;
}

void CProgrammableKeyDlg::LoadFromImage()
{
    m_binder->Load(m_host.Image());
    // A key that the rules refuse falls back to "None", with its long press free.
    for (int key = 0; key < kProgrammableKeyCount; ++key) {
        // Resetting the slot before each key makes a refused stored value fall back to the first
        // item rather than to an index left over from another key.
        m_previousSelection = 0;
        // A refused key ends on the first item, and its long list is freed, since that item is not
        // a step key.
        if (!OnShortKeyChanged(key)) m_long[key]->setEnabled(true);
    }
}

void CProgrammableKeyDlg::SaveToImage()
{
    m_binder->Save(m_host.Image());
}

// --- rules -------------------------------------------------------------------

void CProgrammableKeyDlg::Undo(CDropList* list)
{
    // m_previousSelection is shared by every list and set by aboutToChangeByUser, so this is only
    // right for the list the user has just changed.
    list->setCurrentIndex(m_previousSelection);
}

void CProgrammableKeyDlg::Refuse(CDropList* list, const QString& text)
{
    ShowMessage(this, text, QStringLiteral("Warning"), MsgIcon::Warning);
    Undo(list);
}

bool CProgrammableKeyDlg::RefusedForModel(CDropList* list)
{
    // Nothing is refused when the model supports the sub-tone list, or when the chosen code is not
    // that function.
    if (ModelHasSubToneList(ReadSettingField(m_host.Image(), "model")) || CodeOf(list) != kKeySubToneCodeList)
        return false;
    Undo(list);
    ShowMessage(this, QStringLiteral("This function is available QV30DB/QU30DB only."), QStringLiteral("Warning"),
                MsgIcon::Warning);
    return true;
}

int CProgrammableKeyDlg::ShortCode(int key) const
{
    return CodeOf(m_short[key]);
}

// True if any key's short press conflicts with the given rotary setting; long presses are not
// checked.
bool CProgrammableKeyDlg::AnyKeyClashesWith(int rotary) const
{
    for (int key = 0; key < kProgrammableKeyCount; ++key)
        if (ClashesWithRotary(rotary, ShortCode(key))) return true;
    return false;
}

bool CProgrammableKeyDlg::OnShortKeyChanged(int key)
{
    CDropList* list = m_short[key];
    if (RefusedForModel(list)) return false;
    const int code = ShortCode(key);
    // Checked against the rotary setting as it stands, so a key cannot take a function the
    // selector already uses.
    if (ClashesWithRotary(m_rotary->currentIndex(), code)) {
        Refuse(list, kChangeRotary);
        return false;
    }
    if (IsUpOrDown(key) && code == kKeyScan) {
        Refuse(list, kNoScanOnUpDown);
        return false;
    }
    const bool stepKey = IsChannelStepKey(code) || IsGroupStepKey(code);
    // A channel- or group-step short press forces the long press back to its first item and locks
    // it, since a long press cannot step.
    if (stepKey) m_long[key]->setCurrentIndex(0);
    m_long[key]->setEnabled(!stepKey);
    return true;
}

void CProgrammableKeyDlg::OnLongKeyChanged(int key)
{
    CDropList* list = m_long[key];
    if (RefusedForModel(list)) return;
    // Only the scan rule applies to long presses; no rotary check is made.
    if (IsUpOrDown(key) && CodeOf(list) == kKeyScan) Refuse(list, kNoScanOnUpDown);
}

void CProgrammableKeyDlg::OnRotaryChanged()
{
    const int rotary = m_rotary->currentIndex();
    // The rotary change is refused if any key's short press clashes with the new setting.
    if (AnyKeyClashesWith(rotary)) {
        Refuse(m_rotary, QStringLiteral("Change programmable key function"));
        return;
    }
    // Only the channel setting of the rotary selector is limited by group size.
    if (rotary != kRotaryChannel) return;
    const CRadioImage& image = m_host.Image();
    // Warns once, on the first group over the limit, and keeps the choice; the rotary selector
    // just cannot reach channels past the limit.
    for (int g = 1; g <= kGroupCount; ++g) {
        if (image.GroupCapacity(g) > kMaxRotaryChannels) {
            ShowMessage(this, QStringLiteral("You can only select up to 16th channel using rotary selector."),
                        QStringLiteral("Warning"), MsgIcon::Warning);
            return;
        }
    }
}

}  // namespace k900
