/*
 * Builds the Option2 settings page and moves its values between the widgets and the host's radio
 * image. The constructor builds every control, then hands the page, the binding table and the
 * hidden spare box to a CSettingBinder, then shows defaults, so BuildControls must run before the
 * binder and the binder before SetDefaults. Most settings go through the binder, but the PTT ID
 * digits, the turn-off tone bit under "User" and the memory-channel grid are read and written by
 * hand around it. LoadFromImage starts from SetDefaults and SaveToImage writes straight into the
 * image. Signal handlers keep dependent controls enabled, filtered and snapped to valid values
 * between the two.
 */
#include "OptionDlg2.h"

#include "CharFilter.h"
#include "pages/DropList.h"
#include "pages/SettingBinding.h"
#include "image/SettingFields.h"
#include "image/FiveToneFormats.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "ui/GridEditor.h"
#include "ui/MSFlexGrid.h"
#include "ui/NumericEdit.h"
#include "ui/UiServices.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace k900 {

namespace {

// First item of the group picker; choosing it empties both the group and channel cells of that
// memory row.
const QString kNone = QStringLiteral("None");
// List index that means "on" for the power-save and lone-worker lists; ApplyEnables enables their
// sub-settings only when the current index equals it exactly.
constexpr int kOn = 1;

// Text put back into the frequency edit when what was typed is not a valid value; it is the low
// end named in the warning message.
const QString kDefaultTurnOff = QStringLiteral("100.0");

// One header row plus one row per memory channel, so memory channel r lives in grid row r + 1.
constexpr int kMemoryRows = kMemoryChannelCount + 1;
// Column 0 holds the "MEM n" row labels; kColGroup and kColChannel are the other two.
constexpr int kMemoryCols = 3;
// BuildMemoryBox converts these to pixels at the page's DPI to fix the grid's width.
constexpr int kMemoryColWidths[kMemoryCols] = {800, 1000, 1000};  // twips

// Parallel to kBeepTexts: index b pairs a control id with its label, in the order BuildBeepBox
// fills m_beeps.
const int kBeepIds[4] = {COptionDlg2::IDC_POWER_ON_BEEP, COptionDlg2::IDC_KEY_EVENT_BEEP,
                         COptionDlg2::IDC_WARNING_BEEP, COptionDlg2::IDC_ERROR_BEEP};
const char* const kBeepTexts[4] = {"Power-on Beep", "Key Event Beep", "Warning Beep", "Error Beep"};

// The page's controls and the settings they show. The display byte (10) and
// the beep byte (146) are the page's alone: the save clears their other bits.
std::vector<SettingBinding> Option2Bindings()
{
    using D = COptionDlg2;
    // Each entry ties a control id to the setting key whose value the binder shows in that control
    // and saves from it.
    return PageBindings("option2", {
        {D::IDC_CHANNEL_DISPLAY, "option2.channel_display", true},
        {D::IDC_GROUP_NAME_LENGTH, "option2.group_name_length"},
        {D::IDC_ROGER_BEEP, "option2.roger_beep"},
        {D::IDC_CLEAR_TO_TALK, "option2.clear_to_talk"},
        {D::IDC_CLEAR_TIME, "option2.clear_time"},
        {D::IDC_TX_DELAY, "option2.tx_delay"},
        {D::IDC_TURN_OFF_CODE, "option2.turn_off_code"},
        {D::IDC_TURN_OFF_FREQUENCY, "option2.turn_off_frequency"},
        {D::IDC_PTT_ID_TYPE, "option2.ptt_id_type"},
        {D::IDC_PTT_ID_POSITION, "option2.ptt_id_position"},
        {D::IDC_POWER_SAVE, "option2.power_save"},
        {D::IDC_SAVE_ON, "option2.save_on_time"},
        {D::IDC_SAVE_OFF, "option2.save_off_time"},
        {D::IDC_SAVE_DELAY, "option2.save_delay_time"},
        {D::IDC_LONE_WORKER, "option2.lone_worker"},
        {D::IDC_CHECK_INTERVAL, "option2.check_interval"},
        {D::IDC_WARNING_DURATION, "option2.warning_duration"},
        {D::IDC_POWER_ON_BEEP, "option2.power_on_beep", true},
        {D::IDC_KEY_EVENT_BEEP, "option2.key_event_beep"},
        {D::IDC_WARNING_BEEP, "option2.warning_beep"},
        {D::IDC_ERROR_BEEP, "option2.error_beep"},
    });
}

// Index r counts from zero, so channel 0 is "option2.memory_channels[0]" and is shown in grid row
// 1.
std::string MemoryChannel(int row)
{
    return "option2.memory_channels[" + std::to_string(row) + "]";
}

// Creates a drop list tagged with its control id and filled with the given items.
CDropList* MakeList(int id, const QStringList& items, QWidget* parent)
{
    auto* list = new CDropList(id, parent);
    list->SetItems(items);
    return list;
}

// Tags the box with the same control id the binding table uses for it.
QCheckBox* MakeCheck(int id, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    SetControlId(box, id);
    return box;
}

}  // namespace

// Order matters: the binder needs m_spare, which BuildControls creates, and SetDefaults
// dereferences m_binder.
COptionDlg2::COptionDlg2(CPageHost& host, QWidget* parent) : CTabPage(parent), m_host(host)
{
    BuildControls();
    m_binder = std::make_unique<CSettingBinder>(*this, Option2Bindings(), m_spare);
    SetDefaults();
}

// Defined here rather than in the header because m_binder's unique_ptr needs CSettingBinder
// complete where it is destroyed, and the header only forward-declares it.
COptionDlg2::~COptionDlg2() = default;

// --- building ----------------------------------------------------------------

void COptionDlg2::BuildControls()
{
    auto* left = new QVBoxLayout;
    left->addWidget(BuildCommonBox());
    auto* middle = new QVBoxLayout;
    middle->addWidget(BuildPowerSaveBox());
    middle->addWidget(BuildLoneWorkerBox());
    middle->addStretch(1);
    // Beep Control sits under the memory channels, so that no column is
    // taller than the window at the size it opens at.
    auto* right = new QVBoxLayout;
    right->addWidget(BuildMemoryBox());
    right->addWidget(BuildBeepBox());
    // Passed to the binder as its place for controls of bound settings the page lacks; it starts
    // hidden.
    m_spare = new QGroupBox(QStringLiteral("More Options"), this);
    m_spare->hide();
    right->addWidget(m_spare);
    right->addStretch(1);

    // The trailing stretches keep the three columns packed to the left and the whole block at the
    // top as the page grows.
    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(middle);
    row->addLayout(right);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch(1);
}

QWidget* COptionDlg2::BuildCommonBox()
{
    auto* box = new QGroupBox(QStringLiteral("Common Options"), this);
    auto* grid = new QGridLayout(box);
    int row = 0;

    m_channelDisplay = MakeList(IDC_CHANNEL_DISPLAY, CatalogueItems("option2.channel_display"), box);
    AddLabelledRow(grid, row++, QStringLiteral("Channel Display"), m_channelDisplay);
    m_groupNameLength = MakeList(IDC_GROUP_NAME_LENGTH, CatalogueItems("option2.group_name_length"), box);
    AddLabelledRow(grid, row++, QStringLiteral("The Length of Group Name"), m_groupNameLength);

    m_rogerBeep = MakeCheck(IDC_ROGER_BEEP, QStringLiteral("Roger Beep"), box);
    grid->addWidget(m_rogerBeep, row++, 0, 1, 3);

    m_clearToTalk = MakeCheck(IDC_CLEAR_TO_TALK, QStringLiteral("Clear to Talk"), box);
    grid->addWidget(m_clearToTalk, row++, 0, 1, 3);
    m_clearTime = MakeList(IDC_CLEAR_TIME, CatalogueItems("option2.clear_time"), box);
    // Editable so a time can be typed, with NoInsert so typed text never becomes a new item;
    // OnClearTimeEdited then maps it back onto an item.
    m_clearTime->setEditable(true);
    m_clearTime->setInsertPolicy(QComboBox::NoInsert);
    AddLabelledRow(grid, row++, QStringLiteral("Clear Time"), m_clearTime);
    // clicked fires on user clicks only, not on setChecked, so SetDefaults and LoadFromImage call
    // ApplyEnables themselves.
    connect(m_clearToTalk, &QCheckBox::clicked, this, &COptionDlg2::ApplyEnables);
    connect(m_clearTime->lineEdit(), &QLineEdit::editingFinished, this, &COptionDlg2::OnClearTimeEdited);

    m_txDelay = MakeCheck(IDC_TX_DELAY, QStringLiteral("TX Delay"), box);
    grid->addWidget(m_txDelay, row++, 0, 1, 3);
    connect(m_txDelay, &QCheckBox::clicked, this, &COptionDlg2::ApplyEnables);
    // Left empty here; FillModelLists fills it from the current model.
    m_turnOffCode = new CDropList(IDC_TURN_OFF_CODE, box);
    AddLabelledRow(grid, row++, QStringLiteral("Turn Off Code"), m_turnOffCode);
    m_frequencyLabel = new QLabel(QStringLiteral("Turn Off Code Frequency(Hz)"), box);
    SetControlId(m_frequencyLabel, IDC_TURN_OFF_FREQUENCY_LABEL);
    m_frequency = new CNumericEdit(box);
    SetControlId(m_frequency, IDC_TURN_OFF_FREQUENCY);
    m_frequency->SetDigits(3, 1);
    // The limits are kept in tenths of a hertz and divided by 10.0 to give hertz.
    m_frequency->SetRange(kLowestTurnOffTenths / 10.0, kHighestTurnOffTenths / 10.0);
    // Routes the edit's events through eventFilter, so leaving it runs OnTurnOffFrequencyLeft.
    m_frequency->installEventFilter(this);
    grid->addWidget(m_frequencyLabel, row, 0);
    grid->addWidget(m_frequency, row++, 1, 1, 2);

    m_pttIdType = MakeList(IDC_PTT_ID_TYPE, CatalogueItems("option2.ptt_id_type"), box);
    AddLabelledRow(grid, row++, QStringLiteral("PTT ID"), m_pttIdType);
    // Only a user choice fires activated; the old digits are dropped because the new type can use
    // another alphabet and length, then the filter is switched.
    connect(m_pttIdType, &QComboBox::activated, this, [this] {
        m_pttId->clear();
        OnPttIdTypeChanged();
    });
    m_pttId = new QLineEdit(box);
    SetControlId(m_pttId, IDC_PTT_ID);
    // Starts with the DTMF alphabet and width; OnPttIdTypeChanged and LoadFromImage swap them
    // later. Its parent is m_pttId.
    m_pttIdFilter = new CCharFilter(DtmfAlphabet(), kIdDigitsWidth, m_pttId);
    m_pttId->setValidator(m_pttIdFilter);
    grid->addWidget(m_pttId, row++, 1, 1, 2);
    m_pttIdPosition = MakeList(IDC_PTT_ID_POSITION, CatalogueItems("option2.ptt_id_position"), box);
    AddLabelledRow(grid, row++, QStringLiteral("PTT ID Position"), m_pttIdPosition);
    grid->setRowStretch(row, 1);
    return box;
}

QWidget* COptionDlg2::BuildPowerSaveBox()
{
    auto* box = new QGroupBox(QStringLiteral("Power Save"), this);
    auto* grid = new QGridLayout(box);
    m_powerSave = MakeList(IDC_POWER_SAVE, CatalogueItems("option2.power_save"), box);
    AddLabelledRow(grid, 0, QStringLiteral("Power Save (s)"), m_powerSave);
    connect(m_powerSave, &QComboBox::activated, this, &COptionDlg2::ApplyEnables);
    // The on and off times share one item list, both taken from the save-on catalogue.
    const QStringList saveTimes = CatalogueItems("option2.save_on_time");
    m_saveOn = MakeList(IDC_SAVE_ON, saveTimes, box);
    AddLabelledRow(grid, 1, QStringLiteral("Save On Time (s)"), m_saveOn);
    m_saveOff = MakeList(IDC_SAVE_OFF, saveTimes, box);
    AddLabelledRow(grid, 2, QStringLiteral("Save Off Time (s)"), m_saveOff);
    m_saveDelay = MakeList(IDC_SAVE_DELAY, CatalogueItems("option2.save_delay_time"), box);
    AddLabelledRow(grid, 3, QStringLiteral("Save Delay Time (s)"), m_saveDelay);
    return box;
}

QWidget* COptionDlg2::BuildLoneWorkerBox()
{
    auto* box = new QGroupBox(QStringLiteral("Lone Worker"), this);
    auto* grid = new QGridLayout(box);
    m_loneWorker = MakeList(IDC_LONE_WORKER, CatalogueItems("option2.lone_worker"), box);
    AddLabelledRow(grid, 0, QStringLiteral("Lone Worker (s)"), m_loneWorker);
    connect(m_loneWorker, &QComboBox::activated, this, &COptionDlg2::ApplyEnables);
    // Left empty here; its items depend on the model, so FillModelLists fills it.
    m_checkInterval = new CDropList(IDC_CHECK_INTERVAL, box);
    AddLabelledRow(grid, 1, QStringLiteral("Check Interval (s)"), m_checkInterval);
    m_warningDuration = MakeList(IDC_WARNING_DURATION, CatalogueItems("option2.warning_duration"), box);
    AddLabelledRow(grid, 2, QStringLiteral("Warning Duration (s)"), m_warningDuration);
    return box;
}

QWidget* COptionDlg2::BuildBeepBox()
{
    auto* box = new QGroupBox(QStringLiteral("Beep Control"), this);
    auto* layout = new QVBoxLayout(box);
    for (int b = 0; b < 4; ++b) {
        m_beeps[b] = MakeCheck(kBeepIds[b], QString::fromLatin1(kBeepTexts[b]), box);
        layout->addWidget(m_beeps[b]);
    }
    return box;
}

QWidget* COptionDlg2::BuildMemoryBox()
{
    auto* box = new QGroupBox(QStringLiteral("Memory Channel"), this);
    auto* layout = new QVBoxLayout(box);
    m_grid = new CMSFlexGrid(box);
    SetControlId(m_grid, IDC_MEMORY_GRID);
    m_grid->SetRows(kMemoryRows);
    m_grid->SetCols(kMemoryCols);
    // The width is the pixel sum of the column widths plus a small margin; with the scroll bars
    // off and the size fixed, the whole grid shows without scrolling.
    int width = 4;
    for (int c = 0; c < kMemoryCols; ++c) {
        m_grid->SetColWidth(c, kMemoryColWidths[c]);
        width += CMSFlexGrid::TwipsToPixels(kMemoryColWidths[c], logicalDpiX());
    }
    m_grid->setFixedWidth(width);
    // The height is the header plus one default row height per memory channel, plus a margin.
    m_grid->setFixedHeight(m_grid->horizontalHeader()->sizeHint().height() +
                           kMemoryChannelCount * m_grid->verticalHeader()->defaultSectionSize() + 4);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_grid);

    // The editor reports a cell to edit through CellAction and a picker choice through ListChosen;
    // the page fills m_picker for the cell before opening it.
    m_editor = new CGridEditor(*m_grid);
    m_picker = new QComboBox;
    SetControlId(m_picker, IDC_MEMORY_PICKER);
    m_editor->AddList(*m_picker);
    connect(m_editor, &CGridEditor::CellAction, this, &COptionDlg2::OnMemoryCellAction);
    connect(m_editor, &CGridEditor::ListChosen, this,
            [this](QComboBox*, int row, int col, int index) { OnMemoryPicked(row, col, index); });
    return box;
}

// --- page protocol -----------------------------------------------------------

int COptionDlg2::Model() const
{
    // Read from the image on each call, so the lists follow the image the host holds now.
    return ReadSettingField(m_host.Image(), "model");
}

// The check-interval items and the turn-off codes depend on the model, so they are refilled before
// any value is shown.
void COptionDlg2::FillModelLists()
{
    const int model = Model();
    m_checkInterval->SetItems(CatalogueItems("option2.check_interval", model));

    // "User" is the last turn-off code, offered on the narrow models only.
    QStringList codes = CatalogueItems("option2.turn_off_code", model);
    const bool userTone = IsNarrowModel(model);
    // Without the "User" code the frequency edit has no use, so it and its label are hidden with
    // it.
    if (!userTone) codes.removeLast();
    m_turnOffCode->SetItems(codes);
    m_frequencyLabel->setVisible(userTone);
    m_frequency->setVisible(userTone);
}

void COptionDlg2::ResetMemoryGrid()
{
    // Ends any open cell edit before the grid is cleared and relabelled.
    m_editor->Finish();
    m_grid->Clear();
    m_grid->SetTextMatrix(0, kColGroup, QStringLiteral("Group"));
    m_grid->SetTextMatrix(0, kColChannel, QStringLiteral("Channel"));
    // Labels run from "MEM 1" in row 1 to the last memory channel.
    for (int r = 1; r < kMemoryRows; ++r) m_grid->SetTextMatrix(r, 0, QStringLiteral("MEM %1").arg(r));
    for (int r = 0; r < kMemoryRows; ++r) {
        for (int c = 0; c < kMemoryCols; ++c) {
            // The alignment applies to the current cell, so each cell is made current in turn.
            m_grid->SetRow(r);
            m_grid->SetCol(c);
            m_grid->SetCellAlignment(kFlexCenterTop);
        }
    }
    // Leaves the first memory row's group cell current.
    m_grid->SetRow(1);
    m_grid->SetCol(1);
}

void COptionDlg2::SetDefaults()
{
    // The lists are filled before the binder shows defaults, so the defaults land on items that
    // exist. ApplyEnables comes last because setting values here fires no clicked or activated
    // signals.
    FillModelLists();
    ResetMemoryGrid();
    m_binder->ShowDefaults(m_host.Image());
    m_pttId->clear();
    OnPttIdTypeChanged();
    ApplyEnables();
}

void COptionDlg2::LoadFromImage()
{
    // Starting from defaults gives a known state for anything the binder does not load, and an
    // empty memory grid.
    SetDefaults();
    const CRadioImage& image = m_host.Image();
    m_binder->Load(image);

    // A type code the list lacks is stored as DTMF again: it shows so.
    if (m_pttIdType->currentIndex() < 0) m_pttIdType->setCurrentIndex(0);
    OnPttIdTypeChanged();
    // A radio may hold more 5-tone digits than the page lets one type: keep them.
    const QString digits = QString::fromLatin1(ReadSetting(image, "option2.ptt_id").value_or(std::string()));
    // With a 5-tone type, a stored ID longer than the page's limit widens the filter to the stored
    // length. For example, an ID one digit over kFiveTonePttIdDigits gets a limit of that length,
    // so it is kept as it stands.
    if (m_pttIdType->currentIndex() > 0 && digits.size() > kFiveTonePttIdDigits)
        m_pttIdFilter->SetAlphabet(FiveToneAlphabet(), static_cast<int>(digits.size()));
    m_pttId->setText(digits);

    for (int r = 0; r < kMemoryChannelCount; ++r) {
        // Each stored global channel number is turned into a group and channel; a row whose
        // reference is not set keeps its cells empty.
        const ChannelRef ref = ChannelOfGlobal(image, ReadSettingField(image, MemoryChannel(r)));
        if (!ref.IsSet()) continue;
        m_grid->SetTextMatrix(r + 1, kColGroup, QString::number(ref.group));
        m_grid->SetTextMatrix(r + 1, kColChannel, QString::number(ref.channel));
    }
    ApplyEnables();
}

void COptionDlg2::SaveToImage()
{
    CRadioImage& image = m_host.Image();
    // "User" leaves the 134.4 Hz bit as it was.
    const OwnedBits tone = SettingBits("option2.turn_off_code").front();
    const bool toneWas = image.ReadByte(tone.offset) & tone.mask;
    m_binder->Save(image);
    // Under "User" the bit the image held before the save is written back.
    if (m_turnOffCode->currentText() == QStringLiteral("User")) image.SetFlag(tone.offset, tone.mask, toneWas);

    // The digits as the type stores them: a 5-tone ID from the radio may be
    // longer than one can type, so they do not go through the setting's checks.
    const std::vector<OwnedBits>& id = SettingBits("option2.ptt_id");
    const std::string digits = m_pttId->text().toLatin1().toStdString();
    // Any type after the first is stored as packed 5-tone digits, the first as DTMF; the number of
    // bytes comes from the count of bit ranges the setting owns.
    if (m_pttIdType->currentIndex() > 0) image.WritePackedDigits(id.front().offset, digits, static_cast<int>(id.size()), false);
    else image.WriteDtmfDigits(id.front().offset, digits, static_cast<int>(id.size()));

    // An empty cell converts to 0, so a cleared row passes group 0, channel 0 to GlobalChannelOf.
    for (int r = 0; r < kMemoryChannelCount; ++r) {
        const int group = m_grid->TextMatrix(r + 1, kColGroup).toInt();
        const int channel = m_grid->TextMatrix(r + 1, kColChannel).toInt();
        WriteSettingField(image, MemoryChannel(r), GlobalChannelOf(image, {group, channel}));
    }
}

// Answers from the grid's text, not the image, so unsaved edits count. The numbers are compared as
// QString::number text, matching how LoadFromImage and OnMemoryPicked write the cells.
bool COptionDlg2::IsMemoryChannel(int groupNumber, int channelNumber) const
{
    for (int r = 1; r < kMemoryRows; ++r)
        if (m_grid->TextMatrix(r, kColGroup) == QString::number(groupNumber) &&
            m_grid->TextMatrix(r, kColChannel) == QString::number(channelNumber))
            return true;
    return false;
}

// --- controls ----------------------------------------------------------------

void COptionDlg2::ApplyEnables()
{
    // Each dependent control follows its switch: clear time follows clear-to-talk, code and
    // frequency follow TX delay, and the lone-worker and power-save sub-lists follow their lists
    // being at kOn.
    m_clearTime->setEnabled(m_clearToTalk->isChecked());
    const bool txDelay = m_txDelay->isChecked();
    m_turnOffCode->setEnabled(txDelay);
    m_frequency->setEnabled(txDelay);
    const bool loneWorker = m_loneWorker->currentIndex() == kOn;
    m_checkInterval->setEnabled(loneWorker);
    m_warningDuration->setEnabled(loneWorker);
    const bool powerSave = m_powerSave->currentIndex() == kOn;
    for (CDropList* list : {m_saveOn, m_saveOff, m_saveDelay}) list->setEnabled(powerSave);
}

void COptionDlg2::OnPttIdTypeChanged()
{
    // Any type past the first uses the 5-tone alphabet and limit; the first uses DTMF.
    if (m_pttIdType->currentIndex() > 0) m_pttIdFilter->SetAlphabet(FiveToneAlphabet(), kFiveTonePttIdDigits);
    else m_pttIdFilter->SetAlphabet(DtmfAlphabet(), kIdDigitsWidth);
}

void COptionDlg2::OnTurnOffFrequencyLeft()
{
    // An empty edit is left empty, with no warning.
    if (m_frequency->text().isEmpty()) return;
    double value = 0;
    if (m_frequency->IsValid() && m_frequency->Value(value)) {
        // A valid value is rewritten with one decimal, so 150 shows as "150.0".
        m_frequency->setText(QString::asprintf("%3.1f", value));
        return;
    }
    // Anything invalid or out of range is replaced by the default and the range is shown.
    m_frequency->setText(kDefaultTurnOff);
    ShowMessage(this, QStringLiteral("Frequency Range: 100.0 ~ 250.0 Hz"), QStringLiteral("Warning"),
                MsgIcon::Warning);
}

void COptionDlg2::OnClearTimeEdited()
{
    // A typed time that is one of the list's items selects it; any other text
    // gives way to the item chosen before, so that what is shown is saved.
    bool ok = false;
    // Typed "5" parses to 5.0 and is looked up as "5.0", so it selects that item if one is written
    // that way. Typed "abc" fails to parse and only restores the current item's text.
    const double typed = m_clearTime->currentText().toDouble(&ok);
    const int index = ok ? m_clearTime->findText(QString::asprintf("%0.1f", typed)) : -1;
    if (index >= 0) m_clearTime->setCurrentIndex(index);
    m_clearTime->setEditText(m_clearTime->itemText(m_clearTime->currentIndex()));
}

bool COptionDlg2::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on, so the edit handles its own focus-out as well.
    if (watched == m_frequency && event->type() == QEvent::FocusOut) OnTurnOffFrequencyLeft();
    return CTabPage::eventFilter(watched, event);
}

// --- memory channels ---------------------------------------------------------

QStringList COptionDlg2::ProgrammedChannels(int group) const
{
    // The programmed channel numbers of a group, as the text items the picker shows.
    return NumberItems(k900::ProgrammedChannels(m_host.Image(), group));
}

void COptionDlg2::OnMemoryCellAction(int row, int col)
{
    // Row 0 is the header and is never edited.
    if (row < 1 || row >= kMemoryRows) return;
    // The Delete key empties the whole row, since a channel without its group has no meaning.
    if (m_editor->KeyMarker() == CGridEditor::kDeleteKey) {
        m_grid->SetTextMatrix(row, kColGroup, QString());
        m_grid->SetTextMatrix(row, kColChannel, QString());
        return;
    }
    const QString cell = m_grid->TextMatrix(row, col);
    {
        // Refilling and positioning the picker raises no signals from it while the blocker lives.
        const QSignalBlocker quiet(m_picker);
        if (col == kColGroup) {
            m_picker->clear();
            m_picker->addItems(QStringList{kNone} + NumberItems(EligibleGroups(m_host.Image())));
            // An empty cell matches the first item by prefix, so an unset row opens on "None".
            m_picker->setCurrentIndex(m_picker->findText(cell, Qt::MatchStartsWith));
        } else if (col == kColChannel) {
            const QString group = m_grid->TextMatrix(row, kColGroup);
            // A channel cannot be chosen before the row has a group, so no picker opens.
            if (group.isEmpty()) return;
            m_picker->clear();
            m_picker->addItems(ProgrammedChannels(group.toInt()));
            // An empty channel cell opens on the group's first programmed channel.
            m_picker->setCurrentIndex(cell.isEmpty() ? 0 : m_picker->findText(cell, Qt::MatchExactly));
        } else {
            // Column 0 holds the fixed row labels.
            return;
        }
    }
    m_editor->OpenList(*m_picker);
}

void COptionDlg2::OnMemoryPicked(int row, int col, int index)
{
    const QString item = m_picker->itemText(index);
    if (col == kColGroup) {
        if (item == kNone) {
            m_grid->SetTextMatrix(row, kColGroup, QString());
            m_grid->SetTextMatrix(row, kColChannel, QString());
            return;
        }
        // A new group starts at its first programmed channel.
        m_grid->SetTextMatrix(row, kColChannel, ProgrammedChannels(item.toInt()).value(0));
    }
    // The chosen text goes into the column that was edited.
    m_grid->SetTextMatrix(row, col, item);
}

}  // namespace k900
