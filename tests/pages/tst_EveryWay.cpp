// One value, every way in: for every setting of every model, a value set
// through its page, through a JSON import and through a units row gives the
// same bytes, and the report prints the value the page shows.
//
// The ways in are a table of legs (kLegs); a leg refuses values or gives the
// image's bytes. Every leg starts from the same configuration (a new one of
// the model with one programmed channel, made by a JSON import) and sets the
// values in rounds: one image a round, with the next value of every setting
// that the values before it in the round leave possible, set in catalogue
// order as a user sets a page's controls one after another. The legs that
// can set the settings of a round must all take its values and give the same
// bytes. A list text that the catalogue refuses on the start (a key function
// the row forbids, a rotary selector that clashes with the keys) must be
// refused by every leg.
//
// The values are every list text of a list (a list longer than kWholeList
// spread over the models), the low, high and a middle value of a number,
// and a few valid values of the other kinds (those the row takes and reads
// back as given). An indexed setting (a group, a channel slot, a code of a
// list) is tried at its first index.
//
// The page leg sets each value as a user does, on the pages that bind their
// controls by name (kPageAreas): Option1, Option2 with its memory channel
// grid, the Key Setting page, the DTMF, 2-Tone and 5-Tone pages with their
// code lists (CodeCellOf, TwoToneCellOf) and the 5-Tone Editable Digit
// dialog, the dialogs that a page's button opens (kDialogsOfPages), and the
// Channel tab's grid, whose cells it types into and toggles and whose
// dialogs it fills in (kChannelCells), with the Group Configuration dialog
// (GroupCellOf). What no page of the bench sets goes through its catalogue
// row, and kSetBesideThePages says why.
#include "fleet/UnitTable.h"
#include "image/ConfigText.h"
#include "image/ConfigurationRules.h"
#include "image/Models.h"
#include "image/Printf.h"
#include "image/SettingKinds.h"
#include "image/Settings.h"
#include "pages/DropList.h"
#include "pages/ReportValues.h"
#include "pages/SettingBinding.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/channels/AdditionalOption.h"
#include "pages/channels/ChannelRecord.h"
#include "pages/channels/GroupDlg.h"
#include "pages/channels/SubaudioTone.h"
#include "image/ChannelArea.h"
#include "image/ChannelValues.h"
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
#include "report/ConfigurationReport.h"
#include "ui/NumericEdit.h"
#include "tests/fixtures/FakePageHost.h"
#include "tests/fixtures/JsonPut.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/RecordingCanvas.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace k900::test {

namespace {

// --- the pages ---------------------------------------------------------------

template <class Page>
std::unique_ptr<CTabPage> MakePage(CPageHost& host)
{
    return std::make_unique<Page>(host);
}

struct PageArea {
    SettingArea area;
    std::unique_ptr<CTabPage> (*make)(CPageHost&);
    const char* reportPage;  // the title of the report's page that prints the area
};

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
    {"dtmf.tx_codes[", 0, "a cell of the code grid"},
    {"dtmf.rx_codes[", 0, "a cell of the code grid"},
    {"two_tone.rx_codes.", 0, "the page stores a row with one tone as a single tone"},
    {"five_tone.tx_codes[", 0, "a cell of the code grid"},
    {"five_tone.rx_codes[", 0, "a cell of the code grid"},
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

// --- the configuration every leg starts from ---------------------------------

QJsonObject With(const QJsonObject& doc, const std::string& name, const QJsonValue& value)
{
    return Put(doc, SplitName(name), 0, value).toObject();
}

struct Start {
    QJsonObject doc;  // the JSON import that makes it
    CRadioImage image;
};

// A new configuration of the model with one programmed channel (DTMF, ID
// 1234) in a second group of one slot (few channel rows keep the imports quick; the first
// group's capacity is free to change), and the password on, so that the
// report prints its digits. Empty, or why the import refuses it.
std::string MakeStart(int model, Start& start)
{
    Band band;
    ModelBand(model, band);
    QJsonObject doc{{"format", kConfigFormatVersion}, {"model", QString::fromStdString(ModelName(model))}};
    doc = With(doc, "groups[0].capacity", 1);
    doc = With(doc, "groups[1].capacity", 1);
    doc = With(doc, "groups[1].channels[0].rx", QString::fromStdString(Printf("%.5f", band.lowMHz)));
    // DTMF with a channel ID, which the report prints and the signaling
    // dialog keeps (it takes no channel without one).
    doc = With(doc, "groups[1].channels[0].signaling", QStringLiteral("DTMF"));
    doc = With(doc, "groups[1].channels[0].channel_id", QStringLiteral("1234"));
    // A code and a text in the first row of each code list, as the page
    // makes a row: it takes a row's text and flags once it has a code, and
    // gives a code typed into a row without a text the row's label.
    for (const char* list : {"dtmf.tx_codes[0]", "dtmf.rx_codes[0]", "five_tone.tx_codes[0]", "five_tone.rx_codes[0]"}) {
        doc = With(doc, std::string(list) + ".code", QStringLiteral("123"));
        doc = With(doc, std::string(list) + ".text", QStringLiteral("FIRST"));
    }
    // Every digit of a 5-Tone TX code may be editable (PageTakesBeside).
    doc = With(doc, "five_tone.tx_codes[0].code", QStringLiteral("12345678"));
    // A 2-Tone row of two tones in each list, as the page makes one: the
    // cells of a tone open once its frequency is there.
    for (const char* list : {"two_tone.tx_codes[0]", "two_tone.rx_codes.s", "two_tone.rx_codes.g", "two_tone.rx_codes.i"}) {
        const std::pair<const char*, const char*> cells[] = {{"freq1", "1000.0"}, {"freq2", "1500.0"}, {"dur1", "0.5"},
                                                             {"dur2", "0.5"},     {"gap", "0.0"},      {"text", "FIRST"}};
        for (const auto& [key, value] : cells) doc = With(doc, std::string(list) + "." + key, QString::fromLatin1(value));
    }
    for (const char* row : {"s", "g", "i"}) doc = With(doc, std::string("two_tone.rx_codes.") + row + ".tolerance", QStringLiteral("3.0"));
    doc = With(doc, "option1.password_on", QStringLiteral("ON"));
    start.doc = doc;
    const auto problems = ImportJson(QJsonDocument(doc).toJson().toStdString(), start.image);
    return problems.empty() ? std::string() : problems[0].path + ": " + problems[0].reason;
}

// --- what a leg gives ----------------------------------------------------------

// Values for several settings, set at once: one value each, in catalogue order.
struct Entry {
    const Setting* setting;
    std::string value;
};
using Batch = std::vector<Entry>;

struct Outcome {
    std::map<std::string, std::string> refused;  // by setting name: why the leg refuses its value
    QByteArray bytes;                             // the image, when the leg takes every value
    std::map<std::string, QString> shown;         // the page leg: what the page shows once saved and loaded
};

QByteArray BytesOf(const CRadioImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize);
}

// One model's pages on one host, made once, in the order of the main
// form's tabs (kPageAreas): the page leg loads the start into every page,
// sets the controls and saves every page, as the program does.
struct Bench {
    int model = 0;
    CScriptedUi* ui = nullptr;
    std::unique_ptr<CFakePageHost> host;
    std::map<SettingArea, std::unique_ptr<CTabPage>> pages;

    void Make()
    {
        host = std::make_unique<CFakePageHost>(model);
        for (const PageArea& area : kPageAreas) {
            pages[area.area] = area.make(*host);
            pages[area.area]->resize(pages[area.area]->size().expandedTo(QSize(1000, 500)));  // room for the grid's rows
            pages[area.area]->show();
        }
        host->channelPage = &Channels();
    }
    CChannelDlg& Channels() { return static_cast<CChannelDlg&>(*pages.at(SettingArea::Channels)); }
    CTabPage& Page(const PageArea& area) { return *pages.at(area.area); }
};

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
        PressEnter(grid, at.row, at.column);
        QComboBox* chooser = at.list->chooser;
        if (!chooser->isVisible()) return "the cell opens no list";
        const int index = chooser->findText(value, Qt::MatchExactly);
        if (index >= 0) chooser->setCurrentIndex(index);
        QTest::keyClick(chooser, index >= 0 ? Qt::Key_Return : Qt::Key_Escape);
        if (index < 0) return "the cell's list lacks it";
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
        PressEnter(page.MemoryGrid(), row, column);
        QComboBox* picker = page.MemoryPicker();
        if (!picker->isVisible()) return "the cell opens no list";
        const int index = picker->findText(item, Qt::MatchExactly);
        if (index >= 0) picker->setCurrentIndex(index);
        QTest::keyClick(picker, index >= 0 ? Qt::Key_Return : Qt::Key_Escape);
        if (index < 0) return "the list lacks " + item.toStdString();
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

// The title of the report's page that prints the setting; nothing where the
// report has no page for it.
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

// "groups[0].channels[0].rx" -> "groups[].channels[].rx".
std::string Family(const std::string& name)
{
    std::string family;
    for (const PathStep& step : SplitName(name))
        family += step.key.empty() ? "[]" : (family.empty() ? "" : ".") + step.key;
    return family;
}

// Settings that no page of the bench sets: the page leg stores them
// through their rows, by family.
const std::map<std::string, const char*> kSetBesideThePages = {
    {"firmware", "the radio reports it; the main form only shows it"},
    {"signaling_types", "the main form's Available Signaling Type boxes set it (tst_mainframe compares them)"},
};

// Why the page leg stores the setting through its row; empty when a page
// or a dialog of the bench sets it.
std::string StoredThroughRow(const Setting& s)
{
    if (PageAreaOf(s.area) || DialogOf(s.name) || GroupCellOf(s.name).row || UserToneEntryOf(s.name).slot) return {};
    const auto it = kSetBesideThePages.find(Family(s.name));
    return it != kSetBesideThePages.end() ? it->second : "FAULT: no page sets it and kSetBesideThePages does not say why";
}

// --- the legs ------------------------------------------------------------------

struct Leg {
    const char* name;
    // Empty when the leg can set the setting; else why not (the leg skips it).
    std::function<std::string(Bench&, const Setting&)> cannot;
    std::function<Outcome(Bench&, const Start&, const Batch&)> set;
};

// Settings that are no value of a unit: the units leg skips them.
const std::map<std::string, std::string> kNotUnitValues = {
    {"model", "a unit's configuration has the model of the job's reference"},
    {"firmware", "a unit's configuration has the firmware of the job's reference"},
    {"signaling_types", "the signaling pages a configuration has are the job's, not a unit's"},
    {"groups[].capacity", "the capacities lay out the channel slots of every group after them"},
};

// Every page loads the start; the controls take the values in catalogue
// order, the values of an area whose page binds nothing yet going through
// their rows; every page saves, and loads again to show what it stored.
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

Outcome ThroughJson(Bench&, const Start& start, const Batch& batch)
{
    QJsonObject doc = start.doc;
    for (const Entry& e : batch)
        doc = With(doc, e.setting->name,
                   e.setting->kind == SettingKind::Number ? QJsonValue(std::stoi(e.value))
                                                         : QJsonValue(QString::fromStdString(e.value)));
    CRadioImage image;
    Outcome out;
    for (const TextProblem& p : ImportJson(QJsonDocument(doc).toJson().toStdString(), image)) out.refused[p.path] = p.reason;
    if (out.refused.empty()) out.bytes = BytesOf(image);
    return out;
}

std::string CsvCell(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

Outcome ThroughUnits(Bench&, const Start& start, const Batch& batch)
{
    std::string header, row;
    for (const Entry& e : batch) {
        header += (header.empty() ? "" : ",") + e.setting->name;
        row += (row.empty() ? "" : ",") + CsvCell(e.value);
    }
    CUnitTable table;
    std::string error;
    Outcome out;
    if (!table.Parse(header + "\n" + row + "\n", error)) {
        out.refused[""] = error;
        return out;
    }
    // "line 2: name: reason"
    for (const std::string& problem : table.Check(start.image)) {
        const std::size_t name = problem.find(": ") + 2, reason = problem.find(": ", name);
        out.refused[problem.substr(name, reason - name)] = problem.substr(reason + 2);
    }
    CRadioImage image;
    if (out.refused.empty() && !table.Apply(start.image, 0, image, error)) out.refused[""] = error;
    if (out.refused.empty()) out.bytes = BytesOf(image);
    return out;
}

const Leg kLegs[] = {
    {"page",
     [](Bench& b, const Setting& s) -> std::string {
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
     },
     ThroughPages},
    {"json", [](Bench&, const Setting&) { return std::string(); }, ThroughJson},
    {"units",
     [](Bench&, const Setting& s) {
         auto it = kNotUnitValues.find(s.name);
         if (it == kNotUnitValues.end()) it = kNotUnitValues.find(Family(s.name));
         return it == kNotUnitValues.end() ? std::string() : it->second;
     },
     ThroughUnits},
};

// Values on which the legs disagree, found by this test and not mended (a
// value ending in "*": any value that starts so): each must still disagree (one that no longer
// does fails the test, and its line goes). The batches hold them alone.
using Disagreements = std::map<std::pair<std::string, std::string>, const char*>;

// A 2-Tone row: its cells take no empty frequency, text or tolerance (the
// Delete key clears the whole row, and a row without a text is no row).
Disagreements TwoToneRowDisagreements()
{
    Disagreements out;
    for (const char* row : {"two_tone.tx_codes[]", "two_tone.rx_codes.s", "two_tone.rx_codes.g", "two_tone.rx_codes.i"}) {
        const std::string entry = std::string(row) + ".";
        for (const char* key : {"freq1", "freq2", "text"})
            out[{entry + key, ""}] = "a 2-Tone cell takes no empty value; the page empties a row with the Delete key";
        if (entry.find("rx_") != std::string::npos)
            out[{entry + "tolerance", ""}] = "the Tolerance list offers no empty tolerance (a stored 0, which the cell shows empty)";
    }
    return out;
}

const Disagreements kKnownDisagreements = [] {
    Disagreements known = TwoToneRowDisagreements();
    known.insert({
        // A code list's row: the page clears a code with the Delete key, which
        // empties the whole row; a row's text cannot be blanked.
        {{"dtmf.tx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"dtmf.rx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"five_tone.tx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"five_tone.rx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"dtmf.tx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"dtmf.rx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"five_tone.tx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"five_tone.rx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"groups[].channels[].channel_id", ""},
         "the signaling dialog takes three to eight digits (it offers 000 for a channel without one); the catalogue "
         "takes none too, as a channel never given one has"},
        {{"groups[].channels[].rx_tone", "USER-*"},
         "the Sub-audio Tone dialog offers the user tones on the QV30NA and QU30NA only; the catalogue takes them on "
         "every model"},
        {{"groups[].channels[].tx_tone", "USER-*"},
         "the Sub-audio Tone dialog offers the user tones on the QV30NA and QU30NA only; the catalogue takes them on "
         "every model"},
        {{"option1.password", ""},
         "with the password on, the page fills in the default password for an empty one; the catalogue stores none"},
    });
    return known;
}();

// The line of kKnownDisagreements that holds the value: by the setting's
// name or its family, the value itself or a pattern ending in "*" that it
// starts with.
std::pair<std::string, std::string> KnownKey(const Entry& e)
{
    for (const auto& [known, why] : kKnownDisagreements) {
        const auto& [name, value] = known;
        if (name != e.setting->name && name != Family(e.setting->name)) continue;
        if (value == e.value || (value.ends_with('*') && e.value.starts_with(value.substr(0, value.size() - 1))))
            return known;
    }
    return {e.setting->name, e.value};
}

bool KnownDisagreement(const Entry& e)
{
    return kKnownDisagreements.count(KnownKey(e)) != 0;
}

// --- the values ----------------------------------------------------------------


// Whether the row stores the value onto the image and reads it back as given,
// and the configuration breaks no rule between settings that it kept.
bool TakesAsGiven(const Setting& s, CRadioImage& image, const std::string& value)
{
    CRadioImage before;
    before.CopyIn(image.ImageData(), 0, 0, kImageSize);
    if (s.write(image, value).empty() && ValueOf(s, image) == value && RulesBrokenSince(before, image).empty()) return true;
    image.CopyIn(before.ImageData(), 0, 0, kImageSize);
    return false;
}

// What the page needs beside a value that the catalogue does not ask: the
// Sub-audio Tone dialog keeps a user tone that a channel uses; the Editable
// Digit dialog has a box for each digit of the code only, so a round sets
// an editable digit where its code has one.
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

// A list longer than this is spread over the models: each tries every
// kModelCount-th text, so that every text is tried on one model and no model
// makes more images than a sixth of the longest list.
constexpr std::size_t kWholeList = 48;

std::vector<std::string> ValuesToTry(const Setting& s, int model)
{
    if (!s.choices.empty()) {
        if (s.choices.size() <= kWholeList) return s.choices;
        std::vector<std::string> some;
        for (std::size_t i = static_cast<std::size_t>(model); i < s.choices.size(); i += kModelCount)
            some.push_back(s.choices[i]);
        return some;
    }
    if (s.kind == SettingKind::Number)
        return {std::to_string(s.low), std::to_string((s.low + s.high) / 2), std::to_string(s.high)};
    if (s.kind == SettingKind::Frequency) {
        Band band;
        ModelBand(model, band);
        const long long low = std::llround(band.lowMHz * 1e6), high = std::llround(band.highMHz * 1e6);
        std::vector<std::string> out;
        // On the 6.25 kHz step, and on the 5 and the 2.5 kHz steps (five
        // decimals hold no frequency that only the 3.125 kHz step takes).
        const long long middle = (low + high) / 2 / 12500 * 12500;
        for (long long hz : {low, middle, high, low + 5000, middle + 2500})
            out.push_back(Printf("%lld.%05lld", hz / 1000000, hz % 1000000 / 10));
        return out;
    }
    if (s.kind == SettingKind::Tone) {
        std::vector<std::string> out;
        const std::vector<std::string>& tones = ToneTexts();
        for (std::size_t i = static_cast<std::size_t>(model); i < tones.size(); i += 17) out.push_back(tones[i]);
        return out;
    }
    if (s.kind == SettingKind::Channel) return {"None", "1/1", "2/1"};
    if (s.low >= 1000) {  // a frequency in tenths of a hertz
        std::vector<std::string> out;
        for (int tenths : {s.low, (s.low + s.high) / 2, s.high})
            out.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
        return out;
    }
    return {"",     "7",    "1234", "A*#0", "12345678", "0123456789ABCD*#", "KORVA 1", "Ab-c 9!", "1.02",
            "67.0", "30.0", "270.0", "023", "754", "OOOOOOOO", "XXXOOOOX"};
}

// --- the report ----------------------------------------------------------------

const PageMetrics kA4 = PageMetrics::For(9583, 13699, 1200);

using BoxKey = std::tuple<int, int, int, int>;
using DrawnPage = std::map<BoxKey, std::string>;

DrawnPage ReportPage(const CRadioImage& image, const std::string& title)
{
    ReportInputs in;
    in.modelText = ModelName(image.ModelCode());
    FillReportValuesFromImage(image, in);
    const CConfigurationReport report(image, in, kA4);
    DrawnPage drawn;
    for (int page = 1; page <= report.PageCount(); ++page) {
        if (report.PageTitle(page) != title) continue;
        CRecordingCanvas canvas;
        report.DrawPage(canvas, page);
        for (const DrawnText& t : canvas.texts) drawn[{t.box.left, t.box.top, t.box.right, t.box.bottom}] += t.text;
    }
    return drawn;
}

DrawnPage ReportPage(const QByteArray& bytes, const std::string& title)
{
    CRadioImage image;
    image.CopyIn(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 0, 0, kImageSize);
    return ReportPage(image, title);
}

std::string TextIn(const DrawnPage& page, const std::set<BoxKey>& boxes)
{
    std::string text;
    for (const BoxKey& box : boxes)
        if (const auto it = page.find(box); it != page.end() && !it->second.empty())
            text += (text.empty() ? "" : " | ") + it->second;
    return text;
}

// Settings of the paged areas that the report leaves out.
const std::map<std::string, std::string> kNotPrinted = {
    {"option1.channel_scan_no", "the report has no line for it"},
    {"option1.alert_beeps", "the report has no line for it"},
    {"option1.user_set_mode.ptt_id", "the report's User Set Mode has no PTT ID line"},
    {"option1.ptt_id", "the report's User Set Mode has no PTT ID line"},
    {"option2.turn_off_frequency", "the report prints the turn-off code, not its frequency"},
    {"option2.memory_channels[]", "the report leaves the memory channels out (report/OptionsSection.cpp)"},
    {"five_tone.first_tone_time", "the report's 5-Tone page has no line for it"},
    {"five_tone.display_type", "the report's 5-Tone page has no line for it"},
    {"five_tone.auto_open", "the report's 5-Tone page has no line for it"},
    {"groups[].channels[].two_tone_super_group", "printed with 2-Tone signaling only; the start's channel has DTMF"},
    {"groups[].channels[].two_tone_group", "printed with 2-Tone signaling only; the start's channel has DTMF"},
    {"groups[].channels[].two_tone_individual", "printed with 2-Tone signaling only; the start's channel has DTMF"},
};

// Where the report prints a value in words of its own, on purpose (a comment
// in report/OptionsSection.cpp says so, unless another file is named): whether what it prints is what the
// page shows.
using Printed = std::function<bool(const std::string& shown, const std::string& printed)>;
bool HoldsWord(const std::string& text, const std::string& word);
Printed Spelled(std::map<std::string, std::string> words)
{
    return [words](const std::string& shown, const std::string& printed) {
        const auto it = words.find(shown);
        return HoldsWord(printed, it == words.end() ? shown : it->second);
    };
}
bool TwoDecimals(const std::string& shown, const std::string& printed)
{
    return HoldsWord(printed, Printf("%0.2f", std::stod(shown)));
}
// A star before the item's line marks what the radio user may change.
bool StarredWhenOn(const std::string& shown, const std::string& printed)
{
    return printed.starts_with("* ") == (shown == "ON");
}
bool SpacedSlash(const std::string& shown, const std::string& printed)
{
    const std::size_t slash = shown.find('/');
    return HoldsWord(printed, slash == std::string::npos ? shown : shown.substr(0, slash) + " / " + shown.substr(slash + 1));
}

const std::map<std::string, Printed> kReportWords = {
    {"option1.scan_delay", TwoDecimals},
    {"dtmf.tx_hold_time", TwoDecimals},  // report/SignalingSections.cpp
    {"option2.channel_display", Spelled({{"Group/Ch. No", "Group/Channel No."}, {"Group/Ch. Name", "Group/Channel Name"}})},
    // The type's family only, with the digits.
    {"option2.ptt_id_type",
     [](const std::string& shown, const std::string& printed) {
         return HoldsWord(printed, shown == "DTMF" ? "PTT ID: DTMF" : "PTT ID: 5-Tone");
     }},
    // The first four modes, the closing bracket left off; no line for the memory modes.
    {"keys.keypad",
     [](const std::string& shown, const std::string& printed) {
         if (shown.starts_with("Direct Ch. &") || shown.starts_with("Memory")) return printed.empty();
         return Spelled({{"DTMF(Keypad Auto TX)", "DTMF(Keypad Auto TX"},
                         {"DTMF(Store & Send)", "DTMF(Store & Send"},
                         {"Direct Ch.", "Direct Channel"}})(shown, printed);
     }},
    // The digits only while the password is on.
    {"option1.password",
     [](const std::string& shown, const std::string& printed) {
         return HoldsWord(printed, "Password: OFF") || HoldsWord(printed, "Password: ON, " + shown);
     }},
    {"option1.user_set_mode.beep", StarredWhenOn},
    {"option1.user_set_mode.backlight", StarredWhenOn},
    {"option1.user_set_mode.vox", StarredWhenOn},
    {"option1.user_set_mode.tot", StarredWhenOn},
    {"option1.user_set_mode.squelch", StarredWhenOn},
    {"option1.user_set_mode.mic_sense", StarredWhenOn},
    {"option1.user_set_mode.compander", StarredWhenOn},
    // Group and channel with spaces round the slash (report/OptionsSection.cpp).
    {"option1.priority_channel", SpacedSlash},
    {"option1.emergency_channel", SpacedSlash},
    // The signaling with its details (report/ChannelSection.cpp).
    {"groups[].channels[].signaling",
     [](const std::string& shown, const std::string& printed) {
         if (shown == "2-Tone") return printed.starts_with("2-Tone:");
         if (shown.starts_with("5-Tone ")) return HoldsWord(printed, "5-Tone: " + shown.substr(7));
         return HoldsWord(printed, shown);
     }},
    // The channel pages mark ON and OFF with O and X (report/ChannelSection.cpp).
    {"groups[].channels[].sl", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].lb", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].bclo", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].m_idle", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].scr", Spelled({{"ON", "O"}, {"OFF", "X"}})},
};

// Whether text holds word as a whole: not inside a longer number or word.
bool HoldsWord(const std::string& text, const std::string& word)
{
    const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsClear = at == 0 || !part(text[at - 1]) || word.empty() || !part(word.front());
        const std::size_t end = at + word.size();
        const bool endsClear = end == text.size() || !part(text[end]) || word.empty() || !part(word.back());
        if (startsClear && endsClear) return true;
    }
    return false;
}

// --- one model -----------------------------------------------------------------

// The settings that the same legs can set, with the values still to try.
struct Series {
    std::vector<const Leg*> legs;
    std::vector<std::pair<const Setting*, std::vector<std::string>>> queues;  // in catalogue order
};

class ModelRun {
public:
    ModelRun(int model, CScriptedUi& ui, QStringList& faults, QStringList& skipped)
        : faults_(faults), skipped_(skipped)
    {
        bench_.model = model;
        bench_.ui = &ui;
        bench_.Make();
        const std::string problem = MakeStart(model, start_);
        if (!problem.empty()) faults_ << Where(nullptr) + "the start is refused: " + QString::fromStdString(problem);
    }

    int compared = 0;
    int printed = 0;
    std::set<std::pair<std::string, std::string>> disagreed;  // the known disagreements met
    // By setting: the report page's title and the boxes of its texts that
    // change with the setting alone (the same for every model: found once).
    static inline std::map<std::string, std::pair<const char*, std::set<BoxKey>>> reportLines;

    void Run()
    {
        settings_ = SettingsOf(start_.image);
        std::set<std::string> families;
        // The group table apart from the channels it holds: a group's capacity
        // decides which channel fields there are.
        std::map<std::pair<std::vector<const Leg*>, bool>, Series> accepted, refused;
        for (const Setting& s : settings_) {
            if (!IsPresent(s, start_.image) || !families.insert(Family(s.name)).second) continue;
            std::vector<const Leg*> legs;
            for (const Leg& leg : kLegs) {
                const std::string why = leg.cannot(bench_, s);
                if (why.empty()) legs.push_back(&leg);
                else skipped_ << QString::fromStdString(std::string(leg.name) + " leg, " + Family(s.name) + ": " + why);
                if (why.starts_with("FAULT")) faults_ << Where(&s) + QString::fromStdString(why);
            }
            if (legs.size() < 2) continue;
            if (const std::string why = StoredThroughRow(s); !why.empty()) {
                skipped_ << QString::fromStdString("page leg, " + Family(s.name) + ": " + why + "; stored through its row");
                if (why.starts_with("FAULT")) faults_ << Where(&s) + QString::fromStdString(why);
            }
            std::vector<std::string> takes, refuses;
            for (const std::string& v : ValuesToTry(s, bench_.model)) {
                CRadioImage trial;
                trial.CopyIn(start_.image.ImageData(), 0, 0, kImageSize);
                // A list text the row refuses: every leg must refuse it too.
                if (TakesAsGiven(s, trial, v)) takes.push_back(v);
                else if (!s.choices.empty()) refuses.push_back(v);
            }
            if (takes.empty()) faults_ << Where(&s) + "no value to try";
            // Refused texts are few and alike: spread over the models as a long list is.
            if (refuses.size() > static_cast<std::size_t>(kModelCount))
                std::erase_if(refuses, [&, i = 0](const std::string&) mutable { return i++ % kModelCount != bench_.model; });
            const auto key = std::make_pair(legs, s.area == SettingArea::Groups);
            accepted[key].legs = refused[key].legs = legs;
            // Each setting starts its list at a place of its own, so that the
            // rounds mix the values (the eight User Set Mode items are never
            // all OFF at once, which the page refuses).
            std::rotate(takes.begin(), takes.begin() + static_cast<long>(accepted[key].queues.size() % std::max<std::size_t>(takes.size(), 1)), takes.end());
            accepted[key].queues.push_back({&s, takes});
            if (!refuses.empty()) refused[key].queues.push_back({&s, refuses});
            if (ReportPageOf(s) && legs.front() == &kLegs[0] && !reportLines.count(s.name)) FindReportLine(s, takes);
        }
        for (auto& [legs, series] : accepted) RunTaken(series);
        for (auto& [legs, series] : refused) RunRefused(series);
    }

private:
    QString Where(const Setting* s, const std::string& value = "\x01") const
    {
        QString w = QString::fromStdString(ModelName(bench_.model));
        if (s) w += " " + QString::fromStdString(s->name);
        if (value != "\x01") w += " = \"" + QString::fromStdString(value) + "\"";
        return w + ": ";
    }

    // The texts of the report that change with the setting alone: those that
    // must print what the page shows.
    void FindReportLine(const Setting& s, const std::vector<std::string>& values)
    {
        if (values.size() < 2) return;
        const char* title = ReportPageOf(s);
        if (!startPages_.count(title)) startPages_[title] = ReportPage(start_.image, title);
        const DrawnPage& first = startPages_[title];
        std::set<BoxKey> boxes;
        for (const std::string& v : values) {
            CRadioImage other;
            other.CopyIn(start_.image.ImageData(), 0, 0, kImageSize);
            if (!TakesAsGiven(s, other, v)) continue;
            const DrawnPage drawn = ReportPage(other, title);
            for (const auto& [box, text] : drawn)
                if (!first.count(box) || first.at(box) != text) boxes.insert(box);
            for (const auto& [box, text] : first)
                if (!drawn.count(box)) boxes.insert(box);
            if (!boxes.empty() || v == values.back()) break;
        }
        const bool notPrinted = kNotPrinted.count(s.name) || kNotPrinted.count(Family(s.name));
        if (boxes.empty() && !notPrinted)
            faults_ << Where(&s) + "the report prints nothing that changes with it";
        if (!boxes.empty() && notPrinted) faults_ << Where(&s) + "kNotPrinted lists it, but the report prints it";
        reportLines[s.name] = {title, boxes};
    }

    // Rounds of values the rows take: each round one image with the next value
    // of every setting that the values before it in the round leave possible.
    void RunTaken(Series& series)
    {
        for (bool left = true; left;) {
            left = false;
            CRadioImage trial;
            trial.CopyIn(start_.image.ImageData(), 0, 0, kImageSize);
            Batch batch;
            for (auto& [s, values] : series.queues) {
                if (values.empty()) continue;
                const bool pageTakes = series.legs.front() != &kLegs[0] || PageTakesBeside(*s, trial, values.front());
                if (pageTakes && TakesAsGiven(*s, trial, values.front())) {
                    batch.push_back({s, values.front()});
                    values.erase(values.begin());
                }
                left = left || !values.empty();
            }
            if (batch.empty()) {
                for (auto& [s, values] : series.queues)
                    for (const std::string& v : values) faults_ << Where(s, v) + "taken alone, but never beside the others";
                return;
            }
            for (const Entry& e : batch)
                if (KnownDisagreement(e)) CompareKnown(series.legs, e);
            std::erase_if(batch, KnownDisagreement);
            Compare(series.legs, batch);
        }
    }

    void Compare(const std::vector<const Leg*>& legs, const Batch& batch)
    {
        std::vector<Outcome> outcomes;
        for (const Leg* leg : legs) outcomes.push_back(leg->set(bench_, start_, batch));
        compared += static_cast<int>(batch.size());
        bool allTake = true;
        for (std::size_t i = 0; i < legs.size(); ++i)
            for (const auto& [name, why] : outcomes[i].refused) {
                allTake = false;
                const auto e = std::find_if(batch.begin(), batch.end(), [&](const Entry& x) { return x.setting->name == name; });
                faults_ << Where(nullptr) + QString::fromStdString(name) +
                               (e == batch.end() ? QString() : " = \"" + QString::fromStdString(e->value) + "\"") + ": " +
                               legs[i]->name + " refuses what the catalogue takes: " + QString::fromStdString(why);
            }
        if (!allTake) return;
        for (std::size_t i = 1; i < legs.size(); ++i)
            if (outcomes[i].bytes != outcomes[0].bytes) faults_ << Where(nullptr) + Differing(batch, outcomes, legs, i);
        if (legs.front() == &kLegs[0]) CheckReport(batch, outcomes[0]);
    }

    // A known disagreement alone: the legs still disagree on it.
    void CompareKnown(const std::vector<const Leg*>& legs, const Entry& e)
    {
        std::vector<Outcome> outcomes;
        for (const Leg* leg : legs) outcomes.push_back(leg->set(bench_, start_, {e}));
        ++compared;
        for (const Outcome& o : outcomes)
            if (o.refused.empty() != outcomes[0].refused.empty() || (o.refused.empty() && o.bytes != outcomes[0].bytes))
                disagreed.insert(KnownKey(e));
    }

    // Names the settings that own the first byte in which two legs differ.
    QString Differing(const Batch& batch, const std::vector<Outcome>& outcomes, const std::vector<const Leg*>& legs,
                      std::size_t i) const
    {
        int at = 0;
        while (outcomes[i].bytes[at] == outcomes[0].bytes[at]) ++at;
        QString owners;
        for (const Setting& s : settings_)
            for (const OwnedBits& b : s.owned)
                if (b.offset == at) owners += " " + QString::fromStdString(s.name);
        QString values;
        for (const Entry& e : batch)
            if (owners.contains(" " + QString::fromStdString(e.setting->name)))
                values += QString::fromStdString(" " + e.setting->name + "=\"" + e.value + "\"");
        return QString("%1 and %2 differ at byte %3 (%4 against %5), owned by%6; set there:%7")
            .arg(legs[0]->name, legs[i]->name)
            .arg(at)
            .arg(static_cast<std::uint8_t>(outcomes[0].bytes[at]))
            .arg(static_cast<std::uint8_t>(outcomes[i].bytes[at]))
            .arg(owners.isEmpty() ? QStringLiteral(" no setting") : owners, values);
    }

    // The report of the page leg's image prints what the page shows.
    void CheckReport(const Batch& batch, const Outcome& page)
    {
        std::map<std::string, DrawnPage> drawn;
        for (const Entry& e : batch) {
            const auto line = reportLines.find(e.setting->name);
            if (line == reportLines.end() || line->second.second.empty()) continue;
            const auto [title, boxes] = line->second;
            if (!drawn.count(title)) drawn[title] = ReportPage(page.bytes, title);
            const std::string shown = page.shown.at(e.setting->name).toStdString();
            auto words = kReportWords.find(e.setting->name);
            if (words == kReportWords.end()) words = kReportWords.find(Family(e.setting->name));
            const std::string text = TextIn(drawn[title], boxes);
            ++printed;
            if (words == kReportWords.end() ? !HoldsWord(text, shown) : !words->second(shown, text))
                faults_ << Where(e.setting) + "the page shows \"" + QString::fromStdString(shown) +
                               "\", the report prints \"" + QString::fromStdString(text) + "\"";
        }
    }

    // Rounds of list texts the rows refuse on the start: every leg refuses
    // each of them.
    void RunRefused(Series& series)
    {
        for (bool left = true; left;) {
            left = false;
            Batch batch;
            for (auto& [s, values] : series.queues) {
                if (values.empty()) continue;
                batch.push_back({s, values.front()});
                values.erase(values.begin());
                left = left || !values.empty();
            }
            if (batch.empty()) return;
            for (const Leg* leg : series.legs) {
                const Outcome out = leg->set(bench_, start_, batch);
                // A leg may stop at the first refusal: the others are asked alone.
                for (const Entry& e : batch)
                    if (!out.refused.count(e.setting->name) && !leg->set(bench_, start_, {e}).refused.count(e.setting->name))
                        faults_ << Where(e.setting, e.value) + leg->name + " takes what the catalogue refuses";
            }
            compared += static_cast<int>(batch.size());
        }
    }

    Bench bench_;
    Start start_;
    std::vector<Setting> settings_;
    std::map<std::string, DrawnPage> startPages_;  // by title
    QStringList& faults_;
    QStringList& skipped_;
};

}  // namespace

class TestEveryWay : public QObject {
    Q_OBJECT
private slots:
    void oneValueEveryWay()
    {
        CScriptedUi ui;
        QStringList faults, skipped;
        int compared = 0, printed = 0;
        std::set<std::pair<std::string, std::string>> disagreed;
        for (int model = 0; model < kModelCount; ++model) {
            ModelRun run(model, ui, faults, skipped);
            run.Run();
            compared += run.compared;
            printed += run.printed;
            disagreed.insert(run.disagreed.begin(), run.disagreed.end());
        }
        for (const auto& [known, why] : kKnownDisagreements)
            if (!disagreed.count(known))
                faults << QString::fromStdString(known.first + " = \"" + known.second +
                                                 "\": the legs agree now; its line in kKnownDisagreements goes");
        skipped.removeDuplicates();
        qInfo("%d values compared, %d report texts checked; where a leg skips settings or sets them another way:\n%s", compared, printed,
              qPrintable(skipped.join('\n')));
        for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
        QVERIFY2(compared > 5000, qPrintable(QString::number(compared)));
        QCOMPARE(faults.size(), 0);
    }
};

}  // namespace k900::test

QTEST_MAIN(k900::test::TestEveryWay)
#include "tst_EveryWay.moc"
