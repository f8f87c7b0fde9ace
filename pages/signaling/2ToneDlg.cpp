/*
 * Builds the 2-Tone tab from four bound option lists and two code grids, TX and RX. Each grid has
 * its own CGridEditor with a centred line edit and a combo chooser. A cell action clears the row
 * on Delete, opens the edit for a frequency or the text, opens the chooser for a duration, the gap
 * or the tolerance, and toggles an RX flag otherwise. Row and ShowRow convert between a grid row
 * and a TwoToneCode, so edits that touch rules go grid, then code, then grid. Load and save move
 * every row through the same pair, with code k shown on grid row k+1 because row 0 holds the
 * titles.
 */
#include "2ToneDlg.h"

#include "image/RadioImage.h"
#include "pages/PageHost.h"
#include "ui/GridEditor.h"
#include "ui/ImageText.h"
#include "ui/MSFlexGrid.h"
#include "ui/UiServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace k900 {

namespace {

constexpr int kFrequencyLength = 6;
constexpr int kTextLength = 8;

const QString kToneRange = QStringLiteral("Tone Range(288.5 ~ 3106.0 Hz)");

// Column 0 holds the row labels, so every loop over a row's cells runs from 1 up to and including
// this column.
int LastColumn(bool rx)
{
    return rx ? kTwoToneRxColumns - 1 : kTwoToneTxColumns - 1;
}

bool IsFrequencyColumn(int col)
{
    return col == kTwoFreq1 || col == kTwoFreq2;
}

// These columns are picked from a list rather than typed. In OnCellAction, any column that is not
// a frequency, the text or one of these is treated as a flag.
bool IsChooserColumn(int col)
{
    return col == kTwoDur1 || col == kTwoDur2 || col == kTwoGap || col == kTwoTolerance;
}

// Anything that is neither the gap nor the tolerance gets the duration list, so both Dur. 1 and
// Dur. 2 share it. Call this only for chooser columns.
std::vector<std::string> ChooserItems(int col)
{
    if (col == kTwoGap) return TwoToneGapList();
    if (col == kTwoTolerance) return TwoToneToleranceList();
    return TwoToneDurationList();
}

std::vector<SettingBinding> TwoToneBindings()
{
    using D = C2ToneDlg;
    return {
        {D::IDC_CODE_SQUELCH, "two_tone.code_squelch"},
        {D::IDC_FIRST_TONE_DELAY, "two_tone.first_tone_delay"},
        {D::IDC_AUTO_RESET, "two_tone.auto_reset_time"},
        {D::IDC_REMIND, "two_tone.remind_time"},
    };
}

// Puts the list name on the left and the tone range on the right above the grid, with a stretch
// between them. The margins are zero so the grid lines up with the edge of the box.
QWidget* TitledGrid(const QString& title, CMSFlexGrid& grid, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* titles = new QHBoxLayout;
    titles->addWidget(new QLabel(title, box));
    titles->addStretch(1);
    titles->addWidget(new QLabel(kToneRange, box));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(titles);
    layout->addWidget(&grid);
    return box;
}

// Titles start at column 1. TX has six columns; RX adds Tolerance and five flag columns, giving
// twelve.
QStringList Titles(bool rx)
{
    QStringList titles = {QStringLiteral("Freq. 1"), QStringLiteral("Freq. 2"), QStringLiteral("Dur. 1"),
                          QStringLiteral("Dur. 2"), QStringLiteral("Gap Time"), QStringLiteral("Text")};
    if (rx)
        titles << QStringLiteral("Tolerance") << QStringLiteral("Led") << QStringLiteral("Icon") << QStringLiteral("Alert")
               << QStringLiteral("Stun") << QStringLiteral("Revive");
    return titles;
}

}  // namespace

// The grids are built before the layout because TitledGrid needs them. SetDefaults runs last,
// after BindSettings, so the defaults reach the bound lists as well as the grids.
C2ToneDlg::C2ToneDlg(CPageHost& host, QWidget* parent) : CSignalingPage(host, parent)
{
    BuildList(m_tx, false);
    BuildList(m_rx, true);

    auto* options = new QGridLayout;
    m_squelch = AddListRow(*options, 0, QStringLiteral("2-Tone Code Squelch Option"), OffOnList(), IDC_CODE_SQUELCH);
    m_firstToneDelay = AddListRow(*options, 1, QStringLiteral("First Tone Delay Time (s)"), FirstToneDelayList(),
                                  IDC_FIRST_TONE_DELAY);
    m_autoReset = AddListRow(*options, 2, QStringLiteral("Auto Reset Time (s)"), SecondsList(), IDC_AUTO_RESET);
    m_remind = AddListRow(*options, 3, QStringLiteral("Remind Time (s)"), SecondsList(), IDC_REMIND);
    // Stretching the empty fifth row keeps the four option rows packed at the top.
    options->setRowStretch(4, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(TitledGrid(QStringLiteral("TX Code List"), *m_tx.grid, this));
    top->addSpacing(40);
    top->addLayout(options);
    top->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TitledGrid(QStringLiteral("RX Code List"), *m_rx.grid, this));
    bottom->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addSpacing(12);
    page->addLayout(bottom);
    page->addStretch(1);

    BindSettings("two_tone", TwoToneBindings());
    SetDefaults();
}

// The widths list has one entry per column, with column 0 first. TX gets seven entries; RX appends
// six for its extra columns, giving thirteen. The grid gets list.rows + 1 rows for the title row,
// and every code row is visible at once.
void C2ToneDlg::BuildList(CodeList& list, bool rx)
{
    list.rx = rx;
    list.rows = rx ? kTwoToneRxCount : kTwoToneTxCount;
    list.grid = new CMSFlexGrid(this);
    std::vector<int> widths = {500, 800, 800, 800, 800, 800, 1000};
    if (rx) widths.insert(widths.end(), {800, 800, 800, 800, 800, 800});
    SetUpCodeGrid(*list.grid, list.rows + 1, WidenedToTitles(*list.grid, widths, Titles(rx)), list.rows);

    list.editor = new CGridEditor(*list.grid);
    list.edit = new QLineEdit(this);
    list.edit->setAlignment(Qt::AlignCenter);
    list.editor->AddEditor(*list.edit);
    list.chooser = new QComboBox(this);
    list.editor->AddList(*list.chooser);

    // A digit typed on a frequency cell begins a new frequency.
    list.editor->SetTypedFilter([this, &list](int row, int col, QChar& ch) {
        // Only an ASCII digit on a frequency column starts an edit. Freq. 2 takes one only when
        // the row already has a Freq. 1. For example, typing '3' on Freq. 2 of an empty row does
        // nothing.
        if (!ch.isDigit() || ch.unicode() > 0x7F || !IsFrequencyColumn(col)) return false;
        return col == kTwoFreq1 || !Row(list, row).freq1.empty();
    });
    // The lambdas capture list by reference; this holds only because it is m_tx or m_rx, which
    // live as long as the page.
    connect(list.editor, &CGridEditor::CellAction, this, [this, &list](int row, int col) { OnCellAction(list, row, col); });
    connect(list.editor, &CGridEditor::Commit, this,
            [this, &list](QLineEdit*, int row, int col, const QString& text) { OnCommit(list, row, col, text); });
    // A chosen item is written into the cell as shown. It does not pass through TwoToneCode until
    // the next Row read.
    connect(list.editor, &CGridEditor::ListChosen, this, [&list](QComboBox* chooser, int row, int col, int) {
        list.grid->SetTextMatrix(row, col, chooser->currentText());
    });
}

// TX rows are numbered. RX rows are labelled with TwoToneRxLabel for each RX code instead.
void C2ToneDlg::ResetList(CodeList& list)
{
    QStringList labels = RowNumbers(list.rows);
    if (list.rx) {
        labels.clear();
        for (int k = 0; k < kTwoToneRxCount; ++k) labels << QString::fromLatin1(TwoToneRxLabel(k));
    }
    WriteGridHeaders(*list.grid, Titles(list.rx), labels);
}

void C2ToneDlg::SetDefaults()
{
    Binder().ShowDefaults(Host().Image());
    ResetList(m_tx);
    ResetList(m_rx);
}

TwoToneCode C2ToneDlg::Row(const CodeList& list, int row) const
{
    TwoToneCode code;
    // Each grid cell is converted with ToImageText and stored by its column index, so column
    // numbers and TwoToneCode cells must match.
    for (int c = 1; c <= LastColumn(list.rx); ++c) code.SetCell(c, ToImageText(list.grid->TextMatrix(row, c)));
    return code;
}

void C2ToneDlg::ShowRow(CodeList& list, int row, const TwoToneCode& code)
{
    for (int c = 1; c <= LastColumn(list.rx); ++c) list.grid->SetTextMatrix(row, c, FromImageText(code.Cell(c)));
}

TwoToneCode C2ToneDlg::TxRow(int row) const
{
    return Row(m_tx, row);
}

TwoToneCode C2ToneDlg::RxRow(int row) const
{
    return Row(m_rx, row);
}

// Code k of the image goes to grid row k+1, below the title row.
void C2ToneDlg::LoadFromImage()
{
    const CRadioImage& image = Host().Image();
    Binder().Load(image);
    for (int k = 0; k < kTwoToneTxCount; ++k) ShowRow(m_tx, k + 1, ReadTwoToneTx(image, k));
    for (int k = 0; k < kTwoToneRxCount; ++k) ShowRow(m_rx, k + 1, ReadTwoToneRx(image, k));
}

void C2ToneDlg::SaveToImage()
{
    CRadioImage& image = Host().Image();
    Binder().Save(image);
    for (int k = 0; k < kTwoToneTxCount; ++k) WriteTwoToneTx(image, k, TxRow(k + 1));
    // The RX codes are written together from grid rows 1 to 3.
    WriteTwoToneRxList(image, {RxRow(1), RxRow(2), RxRow(3)});
}

void C2ToneDlg::OnCellAction(CodeList& list, int row, int col)
{
    // Clicks on the title row, the label column or past the last column do nothing.
    if (row < 1 || row > list.rows || col < 1 || col > LastColumn(list.rx)) return;
    // Delete empties every data cell of the row without checking TwoToneCellOpens.
    if (list.editor->KeyMarker() == CGridEditor::kDeleteKey) {
        for (int c = 1; c <= LastColumn(list.rx); ++c) list.grid->SetTextMatrix(row, c, {});
        return;
    }
    TwoToneCode code = Row(list, row);
    // The row's current contents decide whether this column may be edited. A refusal leaves the
    // cell untouched.
    if (!TwoToneCellOpens(code, col, list.rx)) return;
    if (IsFrequencyColumn(col)) {
        // A frequency edit takes at most six ASCII digits or points, for example "1200.5".
        list.editor->OpenEdit(*list.edit, kFrequencyLength,
                              [](QChar& ch) { return (ch.isDigit() && ch.unicode() <= 0x7F) || ch == QLatin1Char('.'); });
    } else if (col == kTwoText) {
        list.editor->OpenEdit(*list.edit, kTextLength);
    } else if (IsChooserColumn(col)) {
        QComboBox& chooser = *list.chooser;
        chooser.clear();
        chooser.addItems(ToQStringList(ChooserItems(col)));
        // Preselects the first item whose text starts with the cell's text. When nothing matches,
        // findText gives -1 and no item is current.
        chooser.setCurrentIndex(chooser.findText(list.grid->TextMatrix(row, col), Qt::MatchStartsWith));
        list.editor->OpenList(chooser);
    } else {
        // The flag index is the column minus kTwoFirstFlag. ShowRow then rewrites the whole row
        // from the changed code.
        FlagCells& flags = code.flags;
        ToggleFlag(flags, col - kTwoFirstFlag);
        ShowRow(list, row, code);
    }
}

void C2ToneDlg::OnCommit(CodeList& list, int row, int col, const QString& text)
{
    // An empty edit changes nothing. Delete is how a row gets emptied.
    if (text.isEmpty()) return;
    if (col == kTwoText) {
        list.grid->SetTextMatrix(row, col, text);
        return;
    }
    // Only text and frequency cells open the line edit, so any other column is ignored here.
    if (!IsFrequencyColumn(col)) return;
    // The frequency is checked by TwoToneFrequencyText. On failure the message is shown and the
    // cell keeps its old value.
    const std::optional<std::string> frequency = TwoToneFrequencyText(text.toStdString());
    if (!frequency) {
        ShowMessage(this, QStringLiteral("Frequency Range: 288.5 ~ 3106.0"), QStringLiteral("Error"), MsgIcon::Error);
        return;
    }
    TwoToneCode code = Row(list, row);
    // CommitTwoToneFrequency is given the row, the column and whether the list is RX. ShowRow then
    // rewrites every cell from the result, not only the edited one.
    CommitTwoToneFrequency(code, col, *frequency, list.rx, row);
    ShowRow(list, row, code);
}

}  // namespace k900
