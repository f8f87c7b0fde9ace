#include "PageLeg.h"

#include "image/Models.h"
#include "image/SettingFields.h"
#include "pages/DropList.h"
#include "pages/SettingBinding.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/channels/ChannelRecord.h"
#include "pages/channels/AdditionalOption.h"
#include "pages/channels/GroupDlg.h"
#include "pages/channels/SubaudioTone.h"
#include "image/ChannelArea.h"
#include "image/ToneTables.h"
#include "image/TwoToneCodes.h"
#include "pages/options/OptionDlg.h"
#include "pages/options/OptionDlg2.h"
#include "pages/options/ProgrammableKeyDlg.h"
#include "pages/signaling/2ToneDlg.h"
#include "pages/signaling/5ToneDlg.h"
#include "pages/signaling/5ToneEditableDigitDlg.h"
#include "pages/signaling/CodeListGrid.h"
#include "pages/signaling/DTMFDlg.h"
#include "ui/NumericEdit.h"
#include "tests/fixtures/FakePageHost.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace k900::test {

struct PageArea {
    SettingArea area;
    std::unique_ptr<CTabPage> (*make)(CPageHost&);
    const char* reportPage;  // the title of the report's page that prints the area
};

namespace {

template <class Page>
std::unique_ptr<CTabPage> MakePage(CPageHost& host)
{
    return std::make_unique<Page>(host);
}

// The areas whose page binds its controls to settings by name.
const PageArea kPageAreas[] = {
    {SettingArea::Option1, MakePage<COptionDlg>, "System Option and Key Setting"},
    {SettingArea::Option2, MakePage<COptionDlg2>, "System Option and Key Setting"},
    {SettingArea::Keys, MakePage<CProgrammableKeyDlg>, "System Option and Key Setting"},
    {SettingArea::Dtmf, MakePage<CDTMFDlg>, "DTMF"},
    {SettingArea::TwoTone, MakePage<C2ToneDlg>, "2-Tone"},
    {SettingArea::FiveTone, MakePage<C5ToneDlg>, "5-Tone"},
    {SettingArea::Channels, MakePage<CChannelDlg>, "Channel Information"},
};

const PageArea* PageAreaOf(SettingArea area)
{
    for (const PageArea& p : kPageAreas)
        if (p.area == area) return &p;
    return nullptr;
}

// Settings of those areas that the page shows in a control it keeps itself,
// not through its binding table, by the start of their names: the control's
// number, or 0 where the page shows the value in a way a single control does
// not (the leg skips it).
struct OwnControl {
    const char* setting;
    int control;
    const char* why;
};
const OwnControl kOwnControls[] = {
    {"option2.ptt_id", COptionDlg2::IDC_PTT_ID, "the digits' encoding hangs on the PTT ID type"},
    // The one setting of the 2-Tone RX rows that no cell shows.
    {"two_tone.rx_codes.", 0, "the page stores a row with one tone as a single tone"},
};

// A group list and a channel list that make one channel ("2/1"; "None").
struct ChannelPair {
    const char* setting;
    int groupList;
    int channelList;
};
const ChannelPair kChannelPairs[] = {
    {"option1.priority_channel", COptionDlg::IDC_PRIORITY_GROUP, COptionDlg::IDC_PRIORITY_CHANNEL},
    {"option1.emergency_channel", COptionDlg::IDC_EMERGENCY_GROUP, COptionDlg::IDC_EMERGENCY_CHANNEL},
};

const ChannelPair* ChannelPairOf(const std::string& name)
{
    for (const ChannelPair& p : kChannelPairs)
        if (name == p.setting) return &p;
    return nullptr;
}

const OwnControl* OwnControlOf(const std::string& name)
{
    for (const OwnControl& c : kOwnControls)
        if (name.starts_with(c.setting)) return &c;
    return nullptr;
}

// The Channel tab's cells: the column of each channel setting and how a
// user sets it there.
enum class CellWay {
    Typed,      // typed into the cell
    Stepped,    // Enter steps through its values
    Tone,       // Enter opens the Sub-audio Tone dialog
    Signaling,  // Enter opens the signaling dialog, which shows the value
};
struct ChannelCell {
    const char* key;
    int column;
    CellWay way;
};
const ChannelCell kChannelCells[] = {
    {"rx", kColRxFreq, CellWay::Typed},        {"tx", kColTxFreq, CellWay::Typed},
    {"rx_tone", kColRxTone, CellWay::Tone},    {"tx_tone", kColTxTone, CellWay::Tone},
    {"name", kColName, CellWay::Typed},        {"space", kColSpace, CellWay::Stepped},
    {"power", kColPower, CellWay::Stepped},    {"sl", kColScan, CellWay::Stepped},
    {"lb", kColLookback, CellWay::Stepped},    {"bclo", kColBclo, CellWay::Stepped},
    {"m_idle", kColMIdle, CellWay::Stepped},   {"scr", kColScr, CellWay::Stepped},
    {"signaling", kColSignaling, CellWay::Signaling},
    {"channel_id", kColSignaling, CellWay::Signaling},
    {"two_tone_super_group", kColSignaling, CellWay::Signaling},
    {"two_tone_group", kColSignaling, CellWay::Signaling},
    {"two_tone_individual", kColSignaling, CellWay::Signaling},
};

// The signaling dialog's check box of a 2-Tone bit, by the setting's key.
QCheckBox* TwoToneBoxOf(CAdditionalOption& dlg, const std::string& key)
{
    if (key == "two_tone_super_group") return dlg.TwoToneBox(2);
    if (key == "two_tone_group") return dlg.TwoToneBox(1);
    if (key == "two_tone_individual") return dlg.TwoToneBox(0);
    return nullptr;
}

// The value of the setting as the signaling dialog shows it: the type with
// the 5-tone format, the channel ID, a 2-Tone bit ON or OFF.
QString ShownInSignalingDialog(CAdditionalOption& dlg, const std::string& key)
{
    if (key == "signaling") {
        const QString type = dlg.TypeCombo()->currentText();
        return type == QStringLiteral("5-Tone") ? type + " " + dlg.FormatCombo()->currentText() : type;
    }
    if (key == "channel_id") return dlg.ChannelIdEdit()->text();
    return TwoToneBoxOf(dlg, key)->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// The value set in the signaling dialog as a user sets it, then Confirm.
// Empty, or why not.
std::string ChooseSignaling(CAdditionalOption& dlg, const std::string& key, const std::string& value)
{
    if (key == "signaling") {
        const std::size_t space = value.find(' ');
        const QString type = QString::fromStdString(value.substr(0, space));
        if (dlg.TypeCombo()->findText(type) < 0) return "the dialog does not offer " + type.toStdString();
        ClickItem(dlg.TypeCombo(), type);
        if (space != std::string::npos) ClickItem(dlg.FormatCombo(), QString::fromStdString(value.substr(space + 1)));
    } else if (key == "channel_id") {
        // As Enter: which control a user switches on first is the dialog's
        // business (the ID and the 2-Tone boxes follow the type).
        QLineEdit* edit = dlg.ChannelIdEdit();
        const bool enabled = edit->isEnabled();
        edit->setEnabled(true);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(value));
        edit->setEnabled(enabled);
    } else {
        QCheckBox* box = TwoToneBoxOf(dlg, key);
        const bool enabled = box->isEnabled();
        box->setEnabled(true);
        if (box->isChecked() != (value == "ON")) box->click();
        box->setEnabled(enabled);
    }
    dlg.ConfirmButton()->click();
    return {};
}

// "groups[1].channels[0].bclo": group 2, row 1 of the grid, its cell; nothing
// for a setting no cell takes.
struct CellOf {
    int group = 0;
    int row = 0;
    const ChannelCell* cell = nullptr;
};
CellOf ChannelCellOf(const std::string& name)
{
    const std::vector<PathStep> steps = SplitName(name);
    CellOf at;
    if (steps.size() != 5 || steps[0].key != "groups" || steps[2].key != "channels") return at;
    at.group = steps[1].index + 1;
    at.row = steps[3].index + 1;
    for (const ChannelCell& c : kChannelCells)
        if (steps[4].key == c.key) at.cell = &c;
    return at;
}

// The tone in the Sub-audio Tone dialog as a user chooses it: the mode, the
// box of the user table for a user tone (off for the others), the tone's
// cell. Empty, or why not.
std::string SelectTone(CSubaudioTone& dlg, const std::string& value)
{
    int mode = CSubaudioTone::kModeOff;
    CMSFlexGrid* grid = nullptr;
    bool user = false;
    std::string cell;  // the text of the tone's cell, or "#n" for entry n of a user table
    if (value.starts_with("USER-C") || value.starts_with("USER-D")) {
        const bool dcs = value[5] == 'D';
        mode = dcs ? CSubaudioTone::kModeDcs : CSubaudioTone::kModeCtcss;
        grid = dcs ? &dlg.UserDcsGrid() : &dlg.UserCtcssGrid();
        user = true;
        cell = "#" + value.substr(6);
    } else if (value.size() == 5 && value[0] == 'D') {
        mode = value[4] == 'I' ? CSubaudioTone::kModeIdcs : CSubaudioTone::kModeDcs;
        grid = &dlg.DcsGrid();
        cell = value.substr(1, 3);
    } else if (value != "OFF") {
        mode = CSubaudioTone::kModeCtcss;
        grid = &dlg.CtcssGrid();
        cell = value;
    }
    dlg.ModeButton(mode)->click();
    QCheckBox* box = mode == CSubaudioTone::kModeCtcss ? dlg.UserCtcssBox()
                     : mode == CSubaudioTone::kModeDcs ? dlg.UserDcsBox() : nullptr;
    if (user && !(box && box->isVisible())) return "the dialog shows no user tones on this model";
    if (box && box->isVisible() && box->isChecked() != user) box->click();
    if (grid) {
        int row = -1, col = -1;
        if (cell[0] == '#') {
            const int entry = std::stoi(cell.substr(1));
            row = (entry - 1) % grid->Rows();
            col = (entry - 1) / grid->Rows() * 2 + 1;
        } else {
            for (int r = 0; r < grid->Rows() && row < 0; ++r)
                for (int c = 1; c < grid->Cols(); c += 2)
                    if (grid->TextMatrix(r, c).toStdString() == cell) row = r, col = c;
        }
        if (row < 0) return "the dialog has no cell \"" + cell + "\"";
        GoTo(*grid, row, col);
    }
    return {};
}

// The tone chosen, then Confirm.
std::string ChooseTone(CSubaudioTone& dlg, const std::string& value)
{
    std::string why = SelectTone(dlg, value);
    if (why.empty()) dlg.ConfirmButton()->click();
    return why;
}

// Types the value into the cell, presses Enter on it until it shows the
// value (at most once for each value a cell has), or chooses it in the
// cell's dialog. Empty, or why not.
std::string EnterCell(Bench& b, const CellOf& at, const std::string& value)
{
    CChannelDlg& page = b.Channels();
    page.SelectGroup(at.group);
    CMSFlexGrid& grid = page.Grid();
    switch (at.cell->way) {
    case CellWay::Typed: EditCell(grid, *page.OverlayEdit(), at.row, at.cell->column, QString::fromStdString(value)); break;
    case CellWay::Stepped:
        for (int press = 0; press < 3 && grid.TextMatrix(at.row, at.cell->column).toStdString() != value; ++press)
            PressEnter(grid, at.row, at.cell->column);
        break;
    case CellWay::Signaling: {
        std::string why = "the dialog did not open";
        b.ui->modalHandlers << [&](QDialog& dialog) {
            auto& dlg = static_cast<CAdditionalOption&>(dialog);
            ShowActive(dlg);
            why = ChooseSignaling(dlg, at.cell->key, value);
            dlg.hide();
            return dlg.result();
        };
        PressEnter(grid, at.row, at.cell->column);
        b.ui->modalHandlers.clear();
        return why;
    }
    case CellWay::Tone: {
        std::string why = "the dialog did not open";
        b.ui->modalHandlers << [&](QDialog& dialog) {
            auto& dlg = static_cast<CSubaudioTone&>(dialog);
            ShowActive(dlg);
            why = ChooseTone(dlg, value);
            dlg.hide();
            return dlg.result();
        };
        PressEnter(grid, at.row, at.cell->column);
        b.ui->modalHandlers.clear();
        return why;
    }
    }
    return {};
}

// A cell that the page fills in beside another: an RX tone chosen while the
// TX tone is OFF is the TX tone too. A user who wants the TX tone as it was
// sets it back (OFF with the Delete key: OFF chosen in the dialog keeps the
// inverted bit of a DCS code, as the page always has).
const std::pair<const char*, const char*> kCellsFilledBeside[] = {{"rx_tone", "tx_tone"}};

void SetBackFilledBeside(Bench& b, const Start& start, const Batch& batch)
{
    for (const auto& [key, beside] : kCellsFilledBeside)
        for (const Entry& e : batch) {
            if (e.setting->area != SettingArea::Channels || !e.setting->name.ends_with(std::string(".") + key)) continue;
            const std::string other = e.setting->name.substr(0, e.setting->name.size() - std::strlen(key)) + beside;
            if (std::any_of(batch.begin(), batch.end(), [&](const Entry& x) { return x.setting->name == other; })) continue;
            const std::optional<std::string> was = ReadSetting(start.image, other);
            const CellOf at = ChannelCellOf(other);
            if (was == "OFF") {
                b.Channels().SelectGroup(at.group);
                PressDelete(b.Channels().Grid(), at.row, at.cell->column);
            } else if (was) {
                EnterCell(b, at, *was);
            }
        }
}

// The value as the cell shows it: a tone in the page's words ("CTCSS: 67.0").
QString CellWords(const CellOf& at, const CRadioImage& image, const std::string& value)
{
    int code = 0;
    bool inverted = false;
    if (at.cell->way == CellWay::Tone && ParseToneText(image, value, code, inverted))
        return QString::fromStdString(ToneCodeText(image, static_cast<std::uint8_t>(code), inverted));
    return QString::fromStdString(value);
}

QString ShownInCell(Bench& b, const CellOf& at)
{
    CChannelDlg& page = b.Channels();
    page.SelectGroup(at.group);
    if (at.cell->way != CellWay::Signaling) return page.Grid().TextMatrix(at.row, at.cell->column);
    QString shown = QStringLiteral("(the dialog did not open)");
    b.ui->modalHandlers << [&](QDialog& dialog) {
        auto& dlg = static_cast<CAdditionalOption&>(dialog);
        shown = ShownInSignalingDialog(dlg, at.cell->key);
        return int(QDialog::Rejected);
    };
    PressEnter(page.Grid(), at.row, at.cell->column);
    b.ui->modalHandlers.clear();
    return shown;
}


// The control a page shows the setting in; nothing with the reason when the
// page leg cannot set it.
QWidget* ControlOf(const QWidget& page, const std::string& name, std::string& why)
{
    if (QWidget* bound = BoundControl(page, name)) return bound;
    if (const OwnControl* own = OwnControlOf(name)) {
        why = own->why;
        return own->control ? FindControl<QWidget>(&page, own->control) : nullptr;
    }
    why = "FAULT: the page binds no control to it and kOwnControls does not say why";
    return nullptr;
}

// What the control shows, as the binder reads it.
QString ShownIn(QWidget* w)
{
    if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->group()) {
        QAbstractButton* checked = radio->group()->checkedButton();
        return checked ? checked->text() : QString();
    }
    if (auto* box = qobject_cast<QAbstractButton*>(w)) return box->isChecked() ? "ON" : "OFF";
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentIndex() < 0 ? QString() : list->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return QStringLiteral("(a control of no known kind)");
}

// Sets the control as a user does: a click on the radio button or check box,
// a choice of the list that the page may undo, typing into the edit and
// leaving it. Whether the control is enabled is not asked: which control a
// user switches on first is the page's own business. Empty, or why the
// control does not take the value.
std::string Enter(QWidget* w, const QString& value)
{
    if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->group()) {
        for (QAbstractButton* b : radio->group()->buttons())
            if (b->text() == value) {
                b->click();
                return {};
            }
        return "no radio button says it";
    }
    if (auto* box = qobject_cast<QAbstractButton*>(w)) {
        if (value != "ON" && value != "OFF") return "a check box is ON or OFF";
        if (box->isChecked() != (value == "ON")) box->click();
        return {};
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        const int index = list->findText(value, Qt::MatchExactly);
        if (index < 0) return "the list lacks it";
        if (auto* drop = qobject_cast<CDropList*>(list)) emit drop->aboutToChangeByUser();
        list->setCurrentIndex(index);
        emit list->activated(index);
        return {};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // An edit takes keys only while enabled: the user has enabled it.
        const bool enabled = edit->isEnabled();
        edit->setEnabled(true);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, value);
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &left);
        emit edit->editingFinished();
        edit->setEnabled(enabled);
        return {};
    }
    return "a control of no known kind";
}

// A cell of the DTMF and 5-Tone pages' code lists: "dtmf.rx_codes[0].led"
// is row 1 of the DTMF page's RX list, its LED column. Codes and texts are
// typed, the flags toggled with Enter; nothing for a setting no cell takes.
struct CodeCell {
    CCodeListGrid* list = nullptr;
    int row = 0;
    int column = 0;
};
CodeCell CodeCellOf(Bench& b, const std::string& name)
{
    const std::vector<PathStep> steps = SplitName(name);
    CodeCell at;
    if (steps.size() != 4 || (steps[1].key != "tx_codes" && steps[1].key != "rx_codes")) return at;
    const bool rx = steps[1].key == "rx_codes";
    if (steps[0].key == "dtmf") {
        auto& page = static_cast<CDTMFDlg&>(*b.pages.at(SettingArea::Dtmf));
        at.list = rx ? &page.RxList() : &page.TxList();
    } else if (steps[0].key == "five_tone") {
        auto& page = static_cast<C5ToneDlg&>(*b.pages.at(SettingArea::FiveTone));
        at.list = rx ? &page.RxList() : &page.TxList();
    } else {
        return at;
    }
    at.row = steps[2].index + 1;
    const std::string& key = steps[3].key;
    const char* const flags[kFlagCount] = {"led", "icon", "alert", "stun", "revive"};
    if (key == "code") at.column = CCodeListGrid::kCodeColumn;
    if (key == "text") at.column = CCodeListGrid::kTextColumn;
    for (int f = 0; f < kFlagCount; ++f)
        if (key == flags[f] && at.list->HasFlags()) at.column = at.list->FirstFlagColumn() + f;
    if (key == "editable_digits" && !at.list->HasFlags()) at.column = C5ToneDlg::kEditableDigitColumn;
    if (!at.column) at.list = nullptr;
    return at;
}

// Enter on the cell, then the item of the list it opens, taken with Enter.
// Empty, or why not.
std::string PickInCell(CMSFlexGrid& grid, int row, int column, QComboBox& list, const QString& item)
{
    PressEnter(grid, row, column);
    if (!list.isVisible()) return "the cell opens no list";
    const int index = list.findText(item, Qt::MatchExactly);
    if (index >= 0) list.setCurrentIndex(index);
    QTest::keyClick(&list, index >= 0 ? Qt::Key_Return : Qt::Key_Escape);
    return index >= 0 ? std::string() : "the cell's list lacks " + item.toStdString();
}

// A cell of the 2-Tone page's code lists: "two_tone.rx_codes.g.dur1" is row
// 2 ("G") of the RX list, its Dur. 1 column. Frequencies and texts are
// typed, durations, gaps and tolerances chosen from the cell's list, the
// flags toggled with Enter; nothing for a setting no cell takes.
struct TwoToneCell {
    const C2ToneDlg::CodeList* list = nullptr;
    int row = 0;
    int column = 0;
};
TwoToneCell TwoToneCellOf(Bench& b, const std::string& name)
{
    const std::vector<PathStep> steps = SplitName(name);
    TwoToneCell at;
    if (steps.size() != 4 || steps[0].key != "two_tone") return at;
    auto& page = static_cast<C2ToneDlg&>(*b.pages.at(SettingArea::TwoTone));
    if (steps[1].key == "tx_codes") {
        at.list = &page.TxList();
        at.row = steps[2].index + 1;
    } else if (steps[1].key == "rx_codes") {
        at.list = &page.RxList();
        for (int k = 0; k < kTwoToneRxCount; ++k)
            if (QString::fromStdString(steps[2].key).toUpper() == QLatin1String(TwoToneRxLabel(k))) at.row = k + 1;
    }
    const std::string& key = steps[3].key;
    const std::pair<const char*, int> columns[] = {{"freq1", kTwoFreq1}, {"freq2", kTwoFreq2}, {"dur1", kTwoDur1},
                                                   {"dur2", kTwoDur2},   {"gap", kTwoGap},     {"text", kTwoText},
                                                   {"tolerance", kTwoTolerance}, {"led", kTwoFirstFlag},
                                                   {"icon", kTwoFirstFlag + 1}, {"alert", kTwoFirstFlag + 2},
                                                   {"stun", kTwoFirstFlag + 3}, {"revive", kTwoFirstFlag + 4}};
    for (const auto& [k, column] : columns)
        if (key == k) at.column = column;
    if (!at.list || !at.row || !at.column) at = {};
    return at;
}

// Empty, or why the cell does not take the value.
std::string EnterTwoToneCell(const TwoToneCell& at, const QString& value)
{
    CMSFlexGrid& grid = *at.list->grid;
    if (at.column == kTwoFreq1 || at.column == kTwoFreq2 || at.column == kTwoText) {
        EditCell(grid, *at.list->edit, at.row, at.column, value);
    } else if (at.column >= kTwoFirstFlag) {
        for (int press = 0; press < 2 && grid.TextMatrix(at.row, at.column) != value; ++press)
            PressEnter(grid, at.row, at.column);
    } else {
        return PickInCell(grid, at.row, at.column, *at.list->chooser, value);
    }
    return {};
}

QPushButton* ButtonOf(const QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Confirm on a dialog; empty, or why the dialog stays open.
std::string Confirm(Bench& b, QDialog& dialog)
{
    b.ui->Clear();
    ButtonOf(dialog, QStringLiteral("Confirm"))->click();
    if (dialog.result() == QDialog::Accepted) return {};
    return "Confirm keeps the dialog open" +
           (b.ui->messages.isEmpty() ? std::string() : ": " + b.ui->LastText().toStdString());
}

// A 5-Tone TX code's Editable Digit cell: Enter opens a dialog with a box
// for each digit of the code, ticked for an editable one; then Confirm. The
// cell shows a letter for each digit of the code.
std::string ChooseEditableDigits(Bench& b, const CodeCell& at, const std::string& value)
{
    std::string why = "the dialog did not open";
    b.ui->modalHandlers << [&](QDialog& dialog) {
        auto& dlg = static_cast<C5ToneEditableDigitDlg&>(dialog);
        ShowActive(dlg);
        why.clear();
        for (int p = 1; p <= C5ToneEditableDigitDlg::kPositions; ++p) {
            const bool editable = value[static_cast<std::size_t>(p - 1)] == 'O';
            QCheckBox* box = dlg.Box(p);
            if (box->isEnabled() && box->isChecked() != editable) box->click();
            if (!box->isEnabled() && editable && why.empty())
                why = "the dialog has a box for each digit of the code only; position " + std::to_string(p) +
                      " is beyond it";
        }
        if (why.empty()) why = Confirm(b, dlg);
        else dlg.reject();
        dlg.hide();
        return dlg.result();
    };
    PressEnter(at.list->Grid(), at.row, at.column);
    b.ui->modalHandlers.clear();
    return why;
}

QString EditableDigitWords(const CodeCell& at, const std::string& value)
{
    const qsizetype digits = at.list->Cell(at.row, CCodeListGrid::kCodeColumn).size();
    return QString::fromStdString(value.substr(0, static_cast<std::size_t>(digits)));
}

// The Option2 page's memory channel grid: "option2.memory_channels[2]" is
// row 3; 0 for any other setting.
int MemoryRowOf(const std::string& name)
{
    const std::vector<PathStep> steps = SplitName(name);
    if (steps.size() != 3 || steps[0].key != "option2" || steps[1].key != "memory_channels") return 0;
    return steps[2].index + 1;
}

COptionDlg2& Option2Page(Bench& b)
{
    return static_cast<COptionDlg2&>(*b.pages.at(SettingArea::Option2));
}

// "2/1" for group 2, channel 1; "None" for a row without a group.
QString ShownInMemoryRow(COptionDlg2& page, int row)
{
    const QString group = page.MemoryGrid().TextMatrix(row, COptionDlg2::kColGroup);
    return group.isEmpty() ? QStringLiteral("None")
                           : group + "/" + page.MemoryGrid().TextMatrix(row, COptionDlg2::kColChannel);
}

// The group, then the channel, chosen in the lists that Enter on each cell
// opens. Empty, or why not.
std::string ChooseMemoryChannel(COptionDlg2& page, int row, const QString& value)
{
    const qsizetype slash = value.indexOf('/');
    const std::pair<int, QString> cells[] = {{COptionDlg2::kColGroup, slash < 0 ? value : value.left(slash)},
                                             {COptionDlg2::kColChannel, value.mid(slash + 1)}};
    for (const auto& [column, item] : cells) {
        if (column == COptionDlg2::kColChannel && slash < 0) break;
        if (std::string why = PickInCell(page.MemoryGrid(), row, column, *page.MemoryPicker(), item); !why.empty())
            return why;
    }
    return {};
}

// The Group Configuration dialog that the Channel tab's Group button opens:
// "groups[2].name" is row 3 of its grid, the Name column. Edits go to the
// image at once; the tab re-packs the channels when the dialog closes.
struct GroupCell {
    int row = 0;
    int column = 0;
};
constexpr int kCapacityColumn = 1, kNameColumn = 3;  // the dialog's columns
GroupCell GroupCellOf(const std::string& name)
{
    const std::vector<PathStep> steps = SplitName(name);
    if (steps.size() != 3 || steps[0].key != "groups") return {};
    if (steps[2].key == "capacity") return {steps[1].index + 1, kCapacityColumn};
    if (steps[2].key == "name") return {steps[1].index + 1, kNameColumn};
    return {};
}

void WithGroupDialog(Bench& b, const std::function<void(CGroupDlg&)>& act)
{
    b.ui->modalHandlers << [&](QDialog& dialog) {
        auto& dlg = static_cast<CGroupDlg&>(dialog);
        ShowActive(dlg);
        act(dlg);
        ButtonOf(dlg, QStringLiteral("Close"))->click();
        dlg.hide();
        return dlg.result();
    };
    b.Channels().GroupButton()->click();
    b.ui->modalHandlers.clear();
}

// Typed into the cell, or emptied with the Delete key. Empty, or what the
// dialog says.
std::string ChooseInGroupDialog(Bench& b, const GroupCell& at, const QString& value)
{
    std::string why = "the dialog did not open";
    WithGroupDialog(b, [&](CGroupDlg& dlg) {
        b.ui->Clear();
        if (value.isEmpty()) PressDelete(dlg.Grid(), at.row, at.column);
        else EditCell(dlg.Grid(), at.column == kCapacityColumn ? *dlg.CapacityEdit() : *dlg.NameEdit(), at.row, at.column, value);
        why = b.ui->messages.isEmpty() ? std::string() : "the dialog says " + b.ui->LastText().toStdString();
    });
    return why;
}

QString ShownInGroupDialog(Bench& b, const GroupCell& at)
{
    QString shown = QStringLiteral("(the dialog did not open)");
    WithGroupDialog(b, [&](CGroupDlg& dlg) { shown = dlg.Grid().TextMatrix(at.row, at.column); });
    return shown;
}

// An entry of the Sub-audio Tone dialog's user tables, which the QV30NA and
// QU30NA have: "user_tones.dcs[2]" is entry 3 of the user DCS table.
struct UserToneEntry {
    bool dcs = false;
    int slot = 0;  // 1..
};
UserToneEntry UserToneEntryOf(const std::string& name)
{
    const std::vector<PathStep> steps = SplitName(name);
    if (steps.size() != 3 || steps[0].key != "user_tones" || (steps[1].key != "ctcss" && steps[1].key != "dcs")) return {};
    return {steps[1].key == "dcs", steps[2].index + 1};
}

// The dialog opened on the TX tone of the start's channel (group 2, row 1)
// and handed to act; Confirm or Cancel is act's.
void WithToneDialog(Bench& b, const std::function<void(CSubaudioTone&)>& act)
{
    b.ui->modalHandlers << [&](QDialog& dialog) {
        auto& dlg = static_cast<CSubaudioTone&>(dialog);
        ShowActive(dlg);
        act(dlg);
        dlg.hide();
        return dlg.result();
    };
    b.Channels().SelectGroup(2);
    PressEnter(b.Channels().Grid(), 1, kColTxTone);
    b.ui->modalHandlers.clear();
}

CMSFlexGrid& UserGridOf(CSubaudioTone& dlg, const UserToneEntry& at)
{
    return at.dcs ? dlg.UserDcsGrid() : dlg.UserCtcssGrid();
}

// The entry's cell: the table fills its columns of values one after another.
std::pair<int, int> UserCellOf(CSubaudioTone& dlg, const UserToneEntry& at)
{
    const int rows = UserGridOf(dlg, at).Rows();
    return {(at.slot - 1) % rows, (at.slot - 1) / rows * 2 + 1};
}

// As a user does: the mode that shows the table, the entry typed into its
// cell, the channel's own tone again, Confirm. Empty, or why not.
std::string ChooseUserTone(Bench& b, const UserToneEntry& at, const QString& value)
{
    std::string why = "the dialog did not open";
    const std::string channelTone = ReadSetting(b.host->image, "groups[1].channels[0].tx_tone").value_or("");
    WithToneDialog(b, [&](CSubaudioTone& dlg) {
        dlg.ModeButton(at.dcs ? CSubaudioTone::kModeDcs : CSubaudioTone::kModeCtcss)->click();
        b.ui->Clear();
        const auto [row, column] = UserCellOf(dlg, at);
        QLineEdit& edit = at.dcs ? static_cast<QLineEdit&>(*dlg.UserDcsEdit()) : *dlg.UserCtcssEdit();
        EditCell(UserGridOf(dlg, at), edit, row, column, value);
        why = b.ui->messages.isEmpty() ? std::string() : "the dialog says " + b.ui->LastText().toStdString();
        if (why.empty()) why = SelectTone(dlg, channelTone);
        if (why.empty()) why = Confirm(b, dlg);
        if (dlg.result() != QDialog::Accepted) dlg.reject();
    });
    return why;
}

QString ShownInUserTable(Bench& b, const UserToneEntry& at)
{
    QString shown = QStringLiteral("(the dialog did not open)");
    WithToneDialog(b, [&](CSubaudioTone& dlg) {
        const auto [row, column] = UserCellOf(dlg, at);
        shown = UserGridOf(dlg, at).TextMatrix(row, column);
        dlg.reject();
    });
    return shown;
}

// Settings set in a dialog that a page's button opens, whose binding table
// names its controls. The report prints none of them.
struct DialogOfPage {
    const char* prefix;
    SettingArea page;
    const char* button;
};
const DialogOfPage kDialogsOfPages[] = {
    {"user_tones.five_tone.", SettingArea::FiveTone, "User Tone Setting"},
};

const DialogOfPage* DialogOf(const std::string& name)
{
    for (const DialogOfPage& d : kDialogsOfPages)
        if (name.starts_with(d.prefix)) return &d;
    return nullptr;
}

// Opens the dialog with the page's button and hands it to act, which
// answers the dialog's result.
void WithDialog(Bench& b, const DialogOfPage& d, const std::function<int(QDialog&)>& act)
{
    b.ui->modalHandlers << [&](QDialog& dialog) {
        ShowActive(dialog);
        const int result = act(dialog);
        dialog.hide();
        return result;
    };
    ButtonOf(*b.pages.at(d.page), QString::fromLatin1(d.button))->click();
    b.ui->modalHandlers.clear();
}

std::string ChooseInDialog(Bench& b, const DialogOfPage& d, const std::string& name, const QString& value)
{
    std::string why = "the dialog did not open";
    WithDialog(b, d, [&](QDialog& dialog) {
        std::string unbound;
        QWidget* control = ControlOf(dialog, name, unbound);
        why = control ? Enter(control, value) : unbound;
        if (why.empty()) why = Confirm(b, dialog);
        if (dialog.result() != QDialog::Accepted) dialog.reject();
        return dialog.result();
    });
    return why;
}

QString ShownInDialog(Bench& b, const DialogOfPage& d, const std::string& name)
{
    QString shown = QStringLiteral("(the dialog did not open)");
    WithDialog(b, d, [&](QDialog& dialog) {
        std::string unbound;
        if (QWidget* control = ControlOf(dialog, name, unbound)) shown = ShownIn(control);
        dialog.reject();
        return dialog.result();
    });
    return shown;
}

// Settings that no page of the bench sets: the page leg stores them
// through their rows, by family.
const std::map<std::string, const char*> kSetBesideThePages = {
    {"firmware", "the radio reports it; the main form only shows it"},
    {"signaling_types", "the main form's Available Signaling Type boxes set it (tst_mainframe compares them)"},
};

}  // namespace

QByteArray BytesOf(const CRadioImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize);
}

Bench::Bench() = default;
Bench::~Bench() = default;

void Bench::Make()
{
    host = std::make_unique<CFakePageHost>(model);
    for (const PageArea& area : kPageAreas) {
        pages[area.area] = area.make(*host);
        pages[area.area]->resize(pages[area.area]->size().expandedTo(QSize(1000, 500)));  // room for the grid's rows
        pages[area.area]->show();
    }
    host->channelPage = &Channels();
}

CChannelDlg& Bench::Channels()
{
    return static_cast<CChannelDlg&>(*pages.at(SettingArea::Channels));
}

CTabPage& Bench::Page(const PageArea& area)
{
    return *pages.at(area.area);
}

std::string Family(const std::string& name)
{
    std::string family;
    for (const PathStep& step : SplitName(name))
        family += step.key.empty() ? "[]" : (family.empty() ? "" : ".") + step.key;
    return family;
}

std::string PageLegCannot(Bench& b, const Setting& s)
{
    if (s.name == "model") return std::string("the main form's model list makes a new configuration of the model");
    const PageArea* area = PageAreaOf(s.area);
    if (UserToneEntryOf(s.name).slot && !IsNarrowModel(b.model))
        return std::string("the Sub-audio Tone dialog shows no user tables on this model");
    if (!area || DialogOf(s.name) || MemoryRowOf(s.name) || GroupCellOf(s.name).row) return std::string();
    if (s.area == SettingArea::Channels)
        return ChannelCellOf(s.name).cell ? std::string() : std::string("the page sets it in a dialog the leg does not drive");
    if (ChannelPairOf(s.name) || CodeCellOf(b, s.name).list || TwoToneCellOf(b, s.name).list) return std::string();
    std::string why;
    const QWidget& page = b.Page(*area);
    QWidget* control = ControlOf(page, s.name, why);
    if (control && !control->isVisibleTo(&page)) return "the page hides it on this model";
    return control ? std::string() : why;
}

std::string StoredThroughRow(const Setting& s)
{
    if (PageAreaOf(s.area) || DialogOf(s.name) || GroupCellOf(s.name).row || UserToneEntryOf(s.name).slot) return {};
    const auto it = kSetBesideThePages.find(Family(s.name));
    return it != kSetBesideThePages.end() ? it->second : "FAULT: no page sets it and kSetBesideThePages does not say why";
}

const char* ReportPageOf(const Setting& s)
{
    if (DialogOf(s.name)) return nullptr;
    // A group's capacity is the number of rows the report gives the group,
    // not a text it prints.
    if (GroupCellOf(s.name).column == kNameColumn) return "Channel Information";
    if (GroupCellOf(s.name).column == kCapacityColumn) return nullptr;
    const PageArea* area = PageAreaOf(s.area);
    return area ? area->reportPage : nullptr;
}

bool PageTakesBeside(const Setting& s, const CRadioImage& image, const std::string& value)
{
    if (const UserToneEntry entry = UserToneEntryOf(s.name); entry.slot)
        return !ToneCodeInUse(image, entry.slot - 1 + (entry.dcs ? kFirstUserDcsCode : kFirstUserCtcssCode));
    const std::string key = ".editable_digits";
    if (!s.name.ends_with(key)) return true;
    const std::string code = ReadSetting(image, s.name.substr(0, s.name.size() - key.size()) + ".code").value_or("");
    const std::size_t lastEditable = value.find_last_of('O');
    return lastEditable == std::string::npos || lastEditable < code.size();
}

Outcome ThroughPages(Bench& b, const Start& start, const Batch& batch)
{
    Outcome out;
    CRadioImage& image = b.host->image;
    image.CopyIn(start.image.ImageData(), 0, 0, kImageSize);
    for (const PageArea& area : kPageAreas) b.Page(area).LoadFromImage();
    // What each value's control or cell shows, and the value in its words;
    // nothing for a value stored through its row.
    std::vector<std::function<QString()>> shownBy, wordsOf;
    for (const Entry& e : batch) {
        const PageArea* area = PageAreaOf(e.setting->area);
        const DialogOfPage* dialog = DialogOf(e.setting->name);
        if (!StoredThroughRow(*e.setting).empty()) {
            if (std::string why = e.setting->write(image, e.value); !why.empty()) out.refused[e.setting->name] = why;
            shownBy.push_back(nullptr);
            wordsOf.push_back(nullptr);
            continue;
        }
        b.ui->Clear();
        const QString text = QString::fromLatin1(e.value);
        std::string refused;
        if (e.setting->area == SettingArea::Channels) {
            const CellOf at = ChannelCellOf(e.setting->name);
            shownBy.push_back([&b, at] { return ShownInCell(b, at); });
            wordsOf.push_back([&b, at, value = e.value] { return CellWords(at, b.host->image, value); });
            refused = EnterCell(b, at, e.value);
        } else if (const CodeCell at = CodeCellOf(b, e.setting->name); at.list) {
            shownBy.push_back([at] { return at.list->Cell(at.row, at.column); });
            wordsOf.push_back([text] { return text; });
            if (at.column <= CCodeListGrid::kTextColumn) {
                EditCell(at.list->Grid(), at.list->Edit(), at.row, at.column, text);
            } else if (!at.list->HasFlags()) {
                wordsOf.back() = [at, value = e.value] { return EditableDigitWords(at, value); };
                refused = ChooseEditableDigits(b, at, e.value);
            } else {
                for (int press = 0; press < 2 && at.list->Cell(at.row, at.column) != text; ++press)
                    PressEnter(at.list->Grid(), at.row, at.column);
            }
        } else if (const TwoToneCell at = TwoToneCellOf(b, e.setting->name); at.list) {
            shownBy.push_back([at] { return at.list->grid->TextMatrix(at.row, at.column); });
            wordsOf.push_back([text] { return text; });
            refused = EnterTwoToneCell(at, text);
        } else if (dialog) {
            shownBy.push_back([&b, dialog, name = e.setting->name] { return ShownInDialog(b, *dialog, name); });
            wordsOf.push_back([text] { return text; });
            refused = ChooseInDialog(b, *dialog, e.setting->name, text);
        } else if (const GroupCell at = GroupCellOf(e.setting->name); at.row) {
            shownBy.push_back([&b, at] { return ShownInGroupDialog(b, at); });
            // The dialog leaves the row of a group without slots blank.
            wordsOf.push_back([text, at] { return at.column == kCapacityColumn && text == "0" ? QString() : text; });
            refused = ChooseInGroupDialog(b, at, text);
        } else if (const UserToneEntry entry = UserToneEntryOf(e.setting->name); entry.slot) {
            shownBy.push_back([&b, entry] { return ShownInUserTable(b, entry); });
            wordsOf.push_back([text] { return text; });
            refused = ChooseUserTone(b, entry, text);
        } else if (const int row = MemoryRowOf(e.setting->name)) {
            shownBy.push_back([&b, row] { return ShownInMemoryRow(Option2Page(b), row); });
            wordsOf.push_back([text] { return text; });
            refused = ChooseMemoryChannel(Option2Page(b), row, text);
        } else if (const ChannelPair* pair = ChannelPairOf(e.setting->name)) {
            QWidget* groups = FindControl<QWidget>(&b.Page(*area), pair->groupList);
            QWidget* channels = FindControl<QWidget>(&b.Page(*area), pair->channelList);
            shownBy.push_back([groups, channels] {
                const QString group = ShownIn(groups);
                return group == QStringLiteral("None") ? group : group + "/" + ShownIn(channels);
            });
            wordsOf.push_back([text] { return text; });
            const qsizetype slash = text.indexOf('/');
            refused = Enter(groups, slash < 0 ? text : text.left(slash));
            if (refused.empty() && slash >= 0) refused = Enter(channels, text.mid(slash + 1));
        } else {
            std::string why;
            QWidget* control = ControlOf(b.Page(*area), e.setting->name, why);
            shownBy.push_back([control] { return ShownIn(control); });
            wordsOf.push_back([text] { return text; });
            refused = Enter(control, text);
        }
        if (refused.empty() && shownBy.back()() != wordsOf.back()())
            refused = "the page shows \"" + shownBy.back()().toStdString() + "\" once set" +
                      (b.ui->messages.isEmpty() ? std::string() : ": " + b.ui->LastText().toStdString());
        if (!refused.empty()) out.refused[e.setting->name] = refused;
    }
    SetBackFilledBeside(b, start, batch);
    for (const PageArea& area : kPageAreas) b.Page(area).SaveToImage();
    // What follows from the values is computed when the program saves or
    // sends the configuration, as it is after an import.
    for (const DerivedBytes& d : Derived())
        if (DerivedHolds(d, start.image)) d.compute(image);
    out.bytes = BytesOf(image);
    std::set<SettingArea> shown;
    for (const Entry& e : batch)
        if (PageAreaOf(e.setting->area) && shown.insert(e.setting->area).second) b.Page(*PageAreaOf(e.setting->area)).LoadFromImage();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!shownBy[i]) continue;
        const std::string& name = batch[i].setting->name;
        const QString shown = shownBy[i]();
        out.shown[name] = shown;
        if (shown != wordsOf[i]() && !out.refused.count(name))
            out.refused[name] = "the page shows \"" + shown.toStdString() + "\" once saved and loaded";
    }
    return out;
}

}  // namespace k900::test
