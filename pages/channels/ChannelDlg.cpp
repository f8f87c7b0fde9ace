/*
 * The channel page shows a grid with one row for each channel slot of the current group, and its
 * cells are decoded from the image's channel records and written back to them. Layout sizes the
 * grid from the group's capacity, and Fill decodes every slot that has an RX frequency and marks
 * the priority and emergency rows. The grid editor reports key and click actions to OnCellAction,
 * which toggles flags, cycles power and spacing, opens the sub-audio and signaling dialogs, or
 * deletes. Typed text reaches CommitEntry, which checks frequencies and gives a new channel its
 * defaults. Copy and paste move row text together with raw records, and every change to the set of
 * channels recounts the group's used count from the image.
 */
#include "ChannelDlg.h"

#include "AdditionalOption.h"
#include "ChannelRecord.h"
#include "ChannelRows.h"
#include "GroupDlg.h"
#include "SubaudioTone.h"
#include "image/ChannelArea.h"
#include "image/ChannelRef.h"
#include "image/FiveToneFormats.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "ui/GridEditor.h"
#include "ui/ImageText.h"
#include "ui/MSFlexGrid.h"
#include "ui/UiServices.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k900 {

namespace {

// Nine characters fit a frequency written as three digits, a point and five decimals, such as
// "136.02500".
constexpr int kFrequencyLength = 9;
const QColor kPriorityColor(176, 176, 255);
const QColor kEmergencyColor(255, 192, 192);

// The records of copied rows beside their text: the model byte, then 25 bytes
// a line (zeros for an empty slot).
const QString kRowsMime = QStringLiteral("application/x-k900-channel-rows");

// The refusal shown when a slot that the memory channel list uses is deleted, both for a single
// channel and for several rows.
const QString kMemoryChannelRefusal = QStringLiteral("This channel is registerd in Memory Channel.\r\n"
                                                     "Delete this channel in Memory Channel first.");

struct ColumnSpec {
    const char* title;
    int twips;
};
// One entry per column index: Layout writes the titles into row 0, and the widths are given in
// twips.
constexpr ColumnSpec kColumns[kChannelColumns] = {
    {"", 500},        {"RX Freq.", 1000}, {"RX Sub-audio", 1200}, {"TX Freq.", 1000}, {"TX Sub-audio", 1200},
    {"Space", 600},   {"Power", 600},     {"SL", 600},            {"LB", 600},        {"Name", 1000},
    {"Signaling", 1000}, {"BCLO", 600},   {"M.IDLE", 600},        {"SCR", 600},
};

// Turns image text into a display string through FromImageText.
QString Q(const std::string& s)
{
    return FromImageText(s);
}

QString On(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

}  // namespace

CChannelDlg::CChannelDlg(CPageHost& host, QWidget* parent) : CTabPage(parent), m_host(host)
{
    setObjectName(QStringLiteral("channelPage"));
    m_groupCombo = new QComboBox;
    m_groupCombo->setObjectName(QStringLiteral("groupCombo"));
    m_groupName = new QLineEdit;
    m_groupName->setReadOnly(true);
    // Read-only looks so: the group's name is edited in the Group dialog.
    QPalette readOnly = m_groupName->palette();
    // The Base role takes the Window colour, so the read-only field looks read-only.
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    m_groupName->setPalette(readOnly);
    m_groupName->setMaximumWidth(120);
    m_groupButton = new QPushButton(QStringLiteral("Group"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Group No")));
    top->addWidget(m_groupCombo);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Group Name")));
    top->addWidget(m_groupName);
    top->addSpacing(16);
    top->addWidget(m_groupButton);
    top->addStretch();

    m_grid = new CMSFlexGrid;
    m_grid->setObjectName(QStringLiteral("channelGrid"));
    m_grid->SetCols(kChannelColumns);
    for (int c = 0; c < kChannelColumns; ++c) m_grid->SetColWidth(c, kColumns[c].twips);
    m_grid->SetWheelRule(2, 18);
    m_grid->SetSpreadsheetKeys(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    m_overlay = new QLineEdit;
    m_overlay->setObjectName(QStringLiteral("overlayEdit"));
    m_editor = new CGridEditor(*m_grid);
    m_editor->AddEditor(*m_overlay);
    m_editor->SetSpreadsheetKeys(true);
    // Decides which typed key may start editing a cell: only a digit in the two frequency columns,
    // any key in the name column, and none elsewhere.
    m_editor->SetTypedFilter([](int, int col, QChar& ch) {
        if (col == kColRxFreq || col == kColTxFreq) return ch.isDigit();
        return col == kColName;
    });
    connect(m_editor, &CGridEditor::CellAction, this, &CChannelDlg::OnCellAction);
    connect(m_editor, &CGridEditor::Commit, this,
            [this](QLineEdit*, int row, int col, const QString& text) { CommitEntry(row, col, text); });
    connect(m_grid, &CMSFlexGrid::EnterCell, this, &CChannelDlg::UpdateStatusLine);
    connect(m_grid, &CMSFlexGrid::KeyCopy, this, &CChannelDlg::CopyRows);
    connect(m_grid, &CMSFlexGrid::KeyPaste, this, &CChannelDlg::PasteRows);
    connect(m_groupCombo, &QComboBox::activated, this,
            [this](int index) { SelectGroup(m_groupCombo->itemText(index).toInt()); });
    connect(m_groupButton, &QPushButton::clicked, this, &CChannelDlg::OnGroupButton);


    // SetDefaults runs last because it needs the editor, the grid and the group widgets created
    // above.
    SetDefaults();
}

CGroupDlg& CChannelDlg::GroupDialog()
{
    // The dialogs are made on first use and parented to the page, so Qt deletes them together with
    // it.
    if (!m_groupDlg) m_groupDlg = new CGroupDlg(Image(), this);
    return *m_groupDlg;
}

CSubaudioTone& CChannelDlg::SubaudioDialog()
{
    if (!m_subaudio) m_subaudio = new CSubaudioTone(*this, this);
    return *m_subaudio;
}

CAdditionalOption& CChannelDlg::SignalingDialog()
{
    if (!m_signaling) m_signaling = new CAdditionalOption(*this, this);
    return *m_signaling;
}

CRadioImage& CChannelDlg::Image() const
{
    return m_host.Image();
}

int CChannelDlg::Capacity() const
{
    return Image().GroupCapacity(m_group);
}

int CChannelDlg::FirstGroup() const
{
    // The first group with any slots; 1 when no group has a capacity.
    for (int g = 1; g <= kGroupCount; ++g)
        if (Image().GroupCapacity(g) != 0) return g;
    return 1;
}

int CChannelDlg::ProgrammedCount() const
{
    // The number of programmed slots in the current group, as counted by ProgrammedChannels, not a
    // stored count.
    return static_cast<int>(ProgrammedChannels(Image(), m_group).size());
}

// --- page protocol ---------------------------------------------------------------

void CChannelDlg::SetDefaults()
{
    // Resets to group 1 with "1" as the only entry in the list; LoadFromImage then refills the
    // list from the image.
    m_group = 1;
    m_editor->SetKeyMarker(CGridEditor::kNoKey);
    m_groupCombo->clear();
    m_groupCombo->addItem(QStringLiteral("1"));
    m_groupCombo->setCurrentIndex(0);
    m_groupName->setText(Q(Image().ReadGroupName(1)));
    Layout();
}

void CChannelDlg::LoadFromImage()
{
    SetDefaults();
    // When group 1 has no slots, the page moves to the first group that has some.
    if (Capacity() == 0) {
        m_group = FirstGroup();
        Layout();
    }
    FillGroupCombo();
    Fill();
}

void CChannelDlg::RebuildGrid()
{
    Layout();
    Fill();
}

void CChannelDlg::RefreshSignalingColumn()
{
    // Only rows with an RX frequency hold a channel, so empty slots keep an empty cell.
    for (int row = 1; row <= Capacity(); ++row)
        if (!m_grid->TextMatrix(row, kColRxFreq).isEmpty())
            m_grid->SetTextMatrix(row, kColSignaling,
                                  Q(SignalingText(ReadRecordBits(Image(), GroupIndex(), row - 1, kSignalingBits))));
}

// --- layout and fill ---------------------------------------------------------------

void CChannelDlg::Layout()
{
    const int capacity = Capacity();
    m_grid->Clear();
    // Row 0 is the header and each slot gets one row, so a capacity of 16 gives 17 rows.
    m_grid->SetRows(capacity + 1);
    for (int row = 1; row <= capacity; ++row) m_grid->SetTextMatrix(row, kColLabel, QString::number(row));
    for (int c = 0; c < kChannelColumns; ++c) {
        m_grid->SetTextMatrix(0, c, QString::fromLatin1(kColumns[c].title));
        m_grid->SetColAlignment(c, kFlexCenterTop);
    }
    m_grid->SetRow(1);
    m_grid->SetCol(1);
}

void CChannelDlg::Fill()
{
    CRadioImage& image = Image();
    for (int row = 1; row <= Capacity(); ++row) {
        const ChannelCells cells = DecodeChannel(image, GroupIndex(), row - 1);
        // An empty slot stays blank, since Layout cleared the grid.
        if (cells[kColRxFreq].empty()) continue;
        for (int c = kColRxFreq; c < kChannelColumns; ++c) m_grid->SetTextMatrix(row, c, Q(cells[c]));
        NormaliseModelBitOf(image, GroupIndex(), row - 1);
    }
    if (IOption1Links* option1 = m_host.Option1()) {
        const ChannelRef priority = option1->PriorityChannel();
        // The priority row is marked whenever it lies in this group; the emergency row only when
        // the emergency setting names a fixed channel.
        if (priority.group == m_group) MarkRow(priority.channel, QStringLiteral("P "), kPriorityColor);
        const ChannelRef emergency = option1->EmergencyChannel();
        if (option1->EmergencyIsFixedChannel() && emergency.group == m_group)
            MarkRow(emergency.channel, QStringLiteral("E "), kEmergencyColor);
    }
    // MarkRow moves the current cell, so it is set back to the first slot.
    m_grid->SetRow(1);
    m_grid->SetCol(1);
    m_groupName->setText(Q(image.ReadGroupName(m_group)));
}

void CChannelDlg::MarkRow(int row, const QString& prefix, const QColor& color)
{
    // A channel number outside this group's slots, for example one past a capacity that has
    // shrunk, is not marked.
    if (row < 1 || row > Capacity()) return;
    m_grid->SetTextMatrix(row, kColLabel, prefix + QString::number(row));
    m_grid->SetRow(row);
    for (int c = kColRxFreq; c < kChannelColumns; ++c) {
        // SetCellBackColor colours the current cell, so each data column of the row is made
        // current in turn.
        m_grid->SetCol(c);
        m_grid->SetCellBackColor(color);
    }
}

void CChannelDlg::FillGroupCombo()
{
    m_groupCombo->clear();
    for (int g = 1; g <= kGroupCount; ++g)
        if (Image().GroupCapacity(g) != 0) m_groupCombo->addItem(QString::number(g));
    // findText gives -1 when m_group is not listed, which leaves no entry selected.
    m_groupCombo->setCurrentIndex(m_groupCombo->findText(QString::number(m_group)));
}

void CChannelDlg::SelectGroup(int groupNumber)
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return;
    m_group = groupNumber;
    m_groupCombo->setCurrentIndex(m_groupCombo->findText(QString::number(m_group)));
    RebuildGrid();
}

// --- group configuration -----------------------------------------------------------

void CChannelDlg::OnGroupButton()
{
    CRadioImage& image = Image();
    CRadioImage before;
    // The snapshot and the old capacities are taken before the dialog changes the capacities, so
    // that RepackChannelArea can move the channels from the old layout into the new one.
    before.CopyIn(image.ImageData(), 0, 0, kImageSize);
    const GroupCapacities oldCapacities = ReadCapacities(image);

    GroupDialog().Prepare();
    Ui().RunModal(GroupDialog());

    RepackChannelArea(image, before, oldCapacities);
    // The current group may have lost all its slots in the dialog.
    if (Capacity() == 0) m_group = FirstGroup();
    FillGroupCombo();
    RebuildGrid();
    UpdateSeveralGroupsFlag(image);
}

// --- status line -------------------------------------------------------------------

void CChannelDlg::UpdateStatusLine()
{
    const int row = m_grid->Row();
    QString text;
    // Only a slot row gets a status text; the header row or a row past the capacity shows an empty
    // line.
    if (row >= 1 && row <= Capacity())
        text = Q(ChannelStatusText(Image(), GroupIndex(), row - 1,
                                   m_grid->TextMatrix(row, kColSignaling).toStdString()));
    m_host.SetStatusText(text);
    // The flag makes ClearStatusLine put "Ready" back only once after a status has been shown.
    m_statusShown = true;
}

void CChannelDlg::ClearStatusLine()
{
    if (!m_statusShown) return;
    m_statusShown = false;
    m_host.SetStatusText(QStringLiteral("Ready"));
}

// --- cell actions ------------------------------------------------------------------

bool CChannelDlg::IsPriorityChannel(int row) const
{
    const IOption1Links* option1 = m_host.Option1();
    // Without the Option1 links, no row counts as the priority channel.
    return option1 && option1->PriorityChannel() == ChannelRef{m_group, row};
}

void CChannelDlg::Toggle(int row, int col)
{
    const QString text = m_grid->TextMatrix(row, col);
    // Only an ON or OFF cell toggles, so the empty cells of an unprogrammed row stay as they are.
    if (text != QLatin1String("ON") && text != QLatin1String("OFF")) return;
    // OFF becomes ON and ON becomes OFF, and the flag stored for the column follows the new text.
    const bool on = text == QLatin1String("OFF");
    m_grid->SetTextMatrix(row, col, On(on));
    SetChannelFlagOn(Image(), GroupIndex(), row - 1, ColumnSettingKey(col), on);
}

void CChannelDlg::OnCellAction(int row, int col)
{
    if (row < 1 || row > Capacity()) return;
    CRadioImage& image = Image();
    const int gi = GroupIndex();
    const int ci = row - 1;
    const int model = image.ModelCode();
    // The key marker tells how the action came about: by the Delete key, by no key, or by another
    // key, which counts as neither of the two.
    const bool deleteKey = m_editor->KeyMarker() == CGridEditor::kDeleteKey;
    const bool plain = m_editor->KeyMarker() == CGridEditor::kNoKey;
    const QString text = m_grid->TextMatrix(row, col);
    const auto freqFilter = [](QChar& ch) { return ch.isDigit() || ch == QLatin1Char('.'); };

    if (deleteKey) {
        // Delete over several selected rows goes to DeleteRows, which asks first; a single row is
        // handled by each column below.
        if (const std::vector<int> rows = m_grid->SelectedRows(); rows.size() > 1) {
            DeleteRows(rows);
            return;
        }
    }

    switch (col) {
    case kColRxFreq:
        if (deleteKey) {
            if (text.isEmpty()) break;
            // A memory channel is refused here, before DeleteChannel applies its own emergency and
            // priority checks.
            if (IMemoryChannelLinks* memory = m_host.MemoryChannels(); memory && memory->IsMemoryChannel(m_group, row))
                ShowMessage(this, kMemoryChannelRefusal, QStringLiteral("Warning"), MsgIcon::Warning);
            else
                DeleteChannel(row);
            break;
        }
        // Delete on an empty RX cell does nothing; any other action opens the editor, limited to
        // digits and a point.
        m_editor->OpenEdit(*m_overlay, kFrequencyLength, freqFilter);
        break;
    case kColTxFreq:
        if (!deleteKey) m_editor->OpenEdit(*m_overlay, kFrequencyLength, freqFilter);
        break;
    case kColName:
        // The name can be edited only once the row holds a channel.
        if (!deleteKey && !m_grid->TextMatrix(row, kColRxFreq).isEmpty()) m_editor->OpenEdit(*m_overlay, kNameWidth);
        break;
    case kColRxTone:
    case kColTxTone: {
        const bool rx = col == kColRxTone;
        // A tone cell acts only when the frequency on its side is present.
        if (m_grid->TextMatrix(row, rx ? kColRxFreq : kColTxFreq).isEmpty()) break;
        if (deleteKey) {
            // Delete turns the tone off: the tone code becomes 0 and its inverted bits are
            // cleared.
            m_grid->SetTextMatrix(row, col, QStringLiteral("OFF"));
            image.WriteToneCode(gi, ci, rx, 0);
            WriteRecordBits(image, gi, ci, InvertedBits(rx), 0);
        } else if (plain) {
            SubaudioDialog().Prepare();
            Ui().RunModal(SubaudioDialog());
        }
        break;
    }
    case kColSpace:
        // Only W or N cells toggle, W to N and N to W; the new text is stored through the slot's
        // setting.
        if (!plain || (text != QLatin1String("W") && text != QLatin1String("N"))) break;
        m_grid->SetTextMatrix(row, col, text == QLatin1String("W") ? QStringLiteral("N") : QStringLiteral("W"));
        ChannelSlotSettings(image, gi, ci)
            .Write(image, ColumnSettingKey(col), m_grid->TextMatrix(row, col).toStdString());
        break;
    case kColPower:
        if (!plain || text.isEmpty()) break;
        // NextPower picks the level that follows the stored bits, and the cell is then redrawn
        // from the bits as written.
        WritePowerBits(image, gi, ci, NextPower(model, text.toStdString(), ReadPowerBits(image, gi, ci)));
        m_grid->SetTextMatrix(row, col, Q(PowerText(model, ReadPowerBits(image, gi, ci))));
        break;
    case kColScan:
        if (plain) Toggle(row, col);
        break;
    case kColLookback:
        if (!plain) break;
        // The Lookback flag cannot be switched from OFF to ON on the priority channel; switching
        // it off is still allowed.
        if (text == QLatin1String("OFF") && IsPriorityChannel(row)) {
            ShowMessage(this, QStringLiteral("This channel is priority channel."), QStringLiteral("Error"));
            break;
        }
        Toggle(row, col);
        break;
    case kColSignaling:
        if (!plain) break;
        if (m_grid->TextMatrix(row, kColRxFreq).isEmpty()) {
            ShowMessage(this, QStringLiteral("There is no channel data"), AppTitle());
            break;
        }
        // The dialog reads the current row of the grid, so it is prepared right before it is
        // shown.
        SignalingDialog().Prepare();
        Ui().RunModal(SignalingDialog());
        break;
    case kColBclo:
    case kColMIdle:
    case kColScr:
        if (plain) Toggle(row, col);
        break;
    default: break;
    }
}

// --- entries and deletion ----------------------------------------------------------

void CChannelDlg::CommitEntry(int row, int col, const QString& text)
{
    if (row < 1 || row > Capacity()) return;
    CRadioImage& image = Image();
    const int gi = GroupIndex();
    const int ci = row - 1;
    if (col == kColName) {
        // The name is cut to kNameWidth characters before it is converted and written, and the
        // cell shows what was stored.
        const std::string name = ToImageText(text.left(kNameWidth));
        image.WriteChannelName(gi, ci, name);
        m_grid->SetTextMatrix(row, col, Q(name));
        return;
    }
    if (col != kColRxFreq && col != kColTxFreq) return;
    const bool rx = col == kColRxFreq;
    const int other = rx ? kColTxFreq : kColRxFreq;

    // An empty TX entry clears only the TX frequency. An empty RX entry deletes the whole channel
    // when there is one, subject to DeleteChannel's refusals.
    if (text.isEmpty()) {
        if (!rx) {
            m_grid->SetTextMatrix(row, kColTxFreq, {});
            image.WriteFrequency(gi, ci, false, "");
        } else if (!m_grid->TextMatrix(row, kColRxFreq).isEmpty()) {
            DeleteChannel(row);
        }
        return;
    }

    const int model = image.ModelCode();
    const double mhz = ParseFrequency(text.toStdString());
    // A negative step code means the frequency is outside the model's range, and nothing is
    // written.
    const int step = FrequencyStepCode(model, mhz);
    if (step < 0) {
        ShowMessage(this, QStringLiteral("The frequency is out of range."), QStringLiteral("Error"), MsgIcon::Error);
        return;
    }
    // The entry is stored with five decimals, so "145.5" becomes "145.50000".
    const QString value = QString::asprintf("%3.5lf", mhz);
    // The channel exists once its RX frequency does.
    const bool newChannel = m_grid->TextMatrix(row, kColRxFreq).isEmpty();
    m_grid->SetTextMatrix(row, col, value);
    image.WriteFrequency(gi, ci, rx, value.toStdString());
    image.WriteStepCode(gi, ci, rx, step);
    // A missing other side copies this one: entering RX 145.5 on a new row also sets TX to
    // 145.50000 with the same step code.
    if (m_grid->TextMatrix(row, other).isEmpty()) {
        m_grid->SetTextMatrix(row, other, value);
        image.WriteFrequency(gi, ci, !rx, value.toStdString());
        image.WriteStepCode(gi, ci, !rx, step);
    }
    // Counted rather than stepped, so that a count a file brought in wrong can
    // never pass the capacity (a configuration that would not open again).
    if (newChannel) image.SetGroupUsed(m_group, ProgrammedCount());

    // Defaults of a new channel, for every cell still empty.
    const auto fill = [&](int c, const QString& t) {
        // fill writes only empty cells and reports whether it did, so an existing channel keeps
        // its values and no setting is rewritten for it.
        if (!m_grid->TextMatrix(row, c).isEmpty()) return false;
        m_grid->SetTextMatrix(row, c, t);
        return true;
    };
    const bool narrowModel = IsNarrowModel(model);
    fill(kColTxTone, QStringLiteral("OFF"));
    fill(kColRxTone, QStringLiteral("OFF"));
    // A new channel on a narrow model defaults to L and gets the low-power bit; other models show
    // H without writing anything.
    if (fill(kColPower, narrowModel ? QStringLiteral("L") : QStringLiteral("H")) && narrowModel)
        WriteRecordBits(image, gi, ci, kLowPowerBits, 1);
    const ChannelSlotSettings settings(image, gi, ci);
    // A cell filled here stores the text it shows, through its setting.
    const auto fillSetting = [&](int c, const QString& t) {
        if (fill(c, t)) settings.Write(image, ColumnSettingKey(c), ToImageText(t));
    };
    // On a narrow model N is shown and stored; on other models W is only shown.
    if (narrowModel) fillSetting(kColSpace, QStringLiteral("N"));
    else fill(kColSpace, QStringLiteral("W"));
    fillSetting(kColScan, QStringLiteral("ON"));
    fill(kColLookback, QStringLiteral("OFF"));
    // A new channel is named after its row, so row 7 gets "CH 7".
    fillSetting(kColName, QStringLiteral("CH %1").arg(row));
    if (fill(kColSignaling, QStringLiteral("None"))) WriteRecordBits(image, gi, ci, kSignalingBits, kSignalingNone);
    for (int c : {kColBclo, kColMIdle, kColScr}) fill(c, QStringLiteral("OFF"));
    NormaliseModelBitOf(image, gi, ci);
}

bool CChannelDlg::DeleteChannel(int row)
{
    // Emergency is checked before priority; a memory channel is not checked here, because callers
    // do that first.
    if (row < 1 || row > Capacity()) return false;
    const ChannelRef here{m_group, row};
    if (const IOption1Links* option1 = m_host.Option1()) {
        if (option1->EmergencyChannel() == here) {
            ShowMessage(this, QStringLiteral("This channel is emergency channel."), AppTitle());
            return false;
        }
        if (option1->PriorityChannel() == here) {
            ShowMessage(this, QStringLiteral("This channel is priority channel."), QStringLiteral("Error"));
            return false;
        }
    }
    ClearChannel(row);
    // The used count is taken from the image after the record has been cleared.
    Image().SetGroupUsed(m_group, ProgrammedCount());
    return true;
}

void CChannelDlg::ClearChannel(int row)
{
    // The grid cells are cleared along with the record, so the row no longer holds a channel.
    for (int c = kColRxFreq; c < kChannelColumns; ++c) m_grid->SetTextMatrix(row, c, {});
    Image().ClearChannelRecord(GroupIndex(), row - 1);
}

QString CChannelDlg::DeleteRefusal(int row) const
{
    // The same refusals as DeleteChannel plus the memory check, given as text without showing
    // anything; an empty result allows the deletion.
    const ChannelRef here{m_group, row};
    if (const IOption1Links* option1 = m_host.Option1()) {
        if (option1->EmergencyChannel() == here) return QStringLiteral("This channel is emergency channel.");
        if (option1->PriorityChannel() == here) return QStringLiteral("This channel is priority channel.");
    }
    if (const IMemoryChannelLinks* memory = m_host.MemoryChannels(); memory && memory->IsMemoryChannel(m_group, row))
        return kMemoryChannelRefusal;
    return {};
}

bool CChannelDlg::DeleteRows(const std::vector<int>& rows)
{
    std::vector<int> programmed;
    for (int row : rows)
        if (row >= 1 && row <= Capacity() && !m_grid->TextMatrix(row, kColRxFreq).isEmpty()) programmed.push_back(row);
    if (programmed.empty()) return false;
    const QString question = programmed.size() == 1
                                 ? QStringLiteral("Delete the channel of row %1?").arg(programmed.front())
                                 : QStringLiteral("Delete the %1 channels of the selected rows?").arg(programmed.size());
    if (!AskBeforeDestroying(this, question)) return false;
    QStringList refusals;
    bool deleted = false;
    for (int row : programmed) {
        const QString why = DeleteRefusal(row);
        if (!why.isEmpty()) {
            // A reason that spans two lines is joined into one, so that each refusal keeps to one
            // line of the message.
            refusals << QStringLiteral("Row %1: %2").arg(row).arg(QString(why).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
            continue;
        }
        ClearChannel(row);
        deleted = true;
    }
    // Recounted once, after all the allowed rows have been cleared.
    Image().SetGroupUsed(m_group, ProgrammedCount());
    if (!refusals.isEmpty())
        ShowMessage(this, QStringLiteral("These channels were not deleted:\n\n") + refusals.join(QLatin1Char('\n')),
                    QStringLiteral("Warning"), MsgIcon::Warning);
    return deleted;
}

// --- copy and paste ----------------------------------------------------------------

void CChannelDlg::CopyRows()
{
    const CRadioImage& image = Image();
    QStringList lines;
    // The record block starts with the model code, followed by each row's record in the order of
    // SelectedRows. Three rows give 1 + 3 × kChannelRecordSize bytes.
    QByteArray records(1, static_cast<char>(image.ModelCode()));
    for (int row : m_grid->SelectedRows()) {
        if (row < 1 || row > Capacity()) continue;
        lines << FromImageText(ChannelRowLine(image, GroupIndex(), row - 1));
        const int rec = image.ChannelRecordOffset(GroupIndex(), row - 1);
        records += QByteArray(reinterpret_cast<const char*>(image.ImageData()) + rec, kChannelRecordSize);
    }
    if (lines.isEmpty()) return;
    auto* mime = new QMimeData;
    // The trailing newline leaves an empty last line, which PasteRows removes.
    mime->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    mime->setData(kRowsMime, records);
    QGuiApplication::clipboard()->setMimeData(mime);
}

QString CChannelDlg::PasteRefusal(int row, const ChannelRowValues& values) const
{
    // The parser's own refusal comes first, then the signaling type's availability, then the
    // Lookback flag on the priority row.
    if (!values.refusal.empty()) return QString::fromStdString(values.refusal);
    if (values.signalingType >= 0 && !m_host.SignalingTypeAvailable(static_cast<SignalingType>(values.signalingType)))
        return QStringLiteral("%1 is not an available signaling type.")
            .arg(Q(SignalingText(values.signalingType + kSignalingDtmf)));
    if (values.lookback && IsPriorityChannel(row)) return QStringLiteral("This channel is priority channel.");
    return {};
}

void CChannelDlg::PasteRows()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText()) return;
    QStringList lines = mime->text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Records copied here come along exactly (the signaling settings too).
    const QByteArray records = mime->data(kRowsMime);
    // Records are used only when their count matches the number of text lines. For two lines that
    // means 1 + 2 × kChannelRecordSize bytes; text from anywhere else is parsed instead.
    const bool exact = records.size() == 1 + kChannelRecordSize * lines.size();

    CRadioImage& image = Image();
    const std::vector<int> selected = m_grid->SelectedRows();
    // Pasting starts at the first selected row, or at the current row when nothing is selected.
    const int first = selected.empty() ? m_grid->Row() : selected.front();
    int row = first;
    QStringList refusals;
    for (int i = 0; i < lines.size(); ++i) {
        const RowCells cells = SplitRowLine(ToImageText(lines[i]));
        // A heading line is skipped only as the first line of parsed text, and it uses up no row.
        if (i == 0 && !exact && IsHeadLine(cells)) continue;
        const int target = row++;
        // A blank line uses up a row but leaves that row as it is.
        if (lines[i].trimmed().isEmpty()) continue;
        // Lines past the group's capacity are reported one by one instead of being dropped
        // silently.
        if (target > Capacity()) {
            refusals << QStringLiteral("Line %1: group %2 has no row %3.").arg(i + 1).arg(m_group).arg(target);
            continue;
        }
        const ChannelRowValues values = ParseChannelRow(image, cells);
        const QString why = PasteRefusal(target, values);
        if (!why.isEmpty()) {
            refusals << QStringLiteral("Row %1: %2").arg(target).arg(why);
            continue;
        }
        const int ci = target - 1;
        if (exact) {
            const int rec = image.ChannelRecordOffset(GroupIndex(), ci);
            // Record i starts after the model byte, at 1 + i × kChannelRecordSize.
            image.CopyIn(reinterpret_cast<const std::uint8_t*>(records.constData()) + 1 + kChannelRecordSize * i, 0, rec,
                         kChannelRecordSize);
            // The scan bit is taken from the pasted text, not from the copied record.
            image.SetScanBit(GroupIndex(), ci, values.scan);
            NormaliseModelBitOf(image, GroupIndex(), ci);
            continue;
        }
        const int held = ReadRecordBits(image, GroupIndex(), ci, kSignalingBits);
        // Types 0 and 1 become kSignalingDtmf plus the type. A higher type keeps a 5-tone value
        // the slot already holds, and otherwise takes kSignalingFirst5Tone.
        const int nibble = values.signalingType < 0 ? kSignalingNone
                           : values.signalingType < 2 ? values.signalingType + kSignalingDtmf
                           : std::max(held, kSignalingFirst5Tone);
        StoreChannelRow(image, GroupIndex(), ci, values, nibble);
    }
    image.SetGroupUsed(m_group, ProgrammedCount());
    // The grid is rebuilt from the image, so it shows exactly what was stored.
    RebuildGrid();
    // The pasted rows are selected, from first to the last row used, capped at the capacity; when
    // no row was used, only first is selected.
    m_grid->SelectRows(first, std::min(std::max(first, row - 1), Capacity()));
    if (!refusals.isEmpty())
        ShowMessage(this, QStringLiteral("These rows were not pasted:\n\n") + refusals.join(QLatin1Char('\n')),
                    QStringLiteral("Warning"), MsgIcon::Warning);
}

bool CChannelDlg::AutoFill(const AutoEntryParams& params)
{
    // The same range rules as the dialog, checked again against the current capacity.
    if (params.first < 1 || params.last > Capacity() || params.first > params.last) return false;
    CRadioImage& image = Image();
    const int model = image.ModelCode();
    Band band;
    // The band's top decides when the frequency wraps; 470 MHz is used when the model has no band.
    const double top = ModelBand(model, band) ? band.highMHz : 470.0;
    double f = params.startMHz;
    for (int row = params.first; row <= params.last; ++row) {
        if (!m_grid->TextMatrix(row, kColRxFreq).isEmpty()) DeleteChannel(row);
        m_grid->SetRow(row);
        m_grid->SetCol(kColRxFreq);
        // Goes through CommitEntry, so each row gets the same step check and new-channel defaults
        // as a typed entry.
        CommitEntry(row, kColRxFreq, QString::asprintf("%0.5f", f));
        // A frequency the check refused leaves the row without a channel.
        if (!m_grid->TextMatrix(row, kColRxFreq).isEmpty()) {
            m_grid->SetTextMatrix(row, kColSpace, params.spacing);
            m_grid->SetTextMatrix(row, kColPower, params.power);
            ChannelSlotSettings(image, GroupIndex(), row - 1)
                .Write(image, ColumnSettingKey(kColSpace), params.spacing == QLatin1String("N") ? "N" : "W");
            // Only the low-power bit: the model bit of a channel kept here stays as it was.
            WriteRecordBits(image, GroupIndex(), row - 1, kLowPowerBits, params.power == QLatin1String("L"));
        }
        f += params.intervalMHz;
        // Passing the band's top starts again from the start frequency. Starting at 173.98 with
        // 0.0125 gives 173.98000, then 173.99250, then 173.98000 again once 174.005 exceeds 174.
        if (f > top) f = params.startMHz;
    }
    return true;
}

}  // namespace k900
