/*
 * Picks the sub-audio tone code for one side of the channel page's current row, and edits the user
 * CTCSS and DCS tones. Prepare reads the current cell of CChannelDlg's grid and the record's tone
 * and inversion bits. From the code it picks a mode and, for user codes, checks the matching user
 * box. The mode buttons decide which pair grids ApplyMode shows. OnConfirm turns the current cell
 * of the shown grid into a code, writes it to the record and the page's grid, then StoreUserTones
 * writes every user tone slot. User tone edits change only grid text until then, so Cancel leaves
 * them out of the image.
 */
#include "SubaudioTone.h"

#include "image/ChannelArea.h"
#include "ChannelDlg.h"
#include "ChannelRecord.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/ToneTables.h"
#include "ui/GridEditor.h"
#include "ui/MSFlexGrid.h"
#include "ui/NumericEdit.h"
#include "ui/UiServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace k900 {

namespace {

// Every grid is read as five column pairs: entry number, value.
constexpr int kPairs = 5;
// Grids with more rows than this get room for a scroll bar, and no grid shows more than this many
// rows at once.
constexpr int kCtcssRows = 10;
// 21 rows of five pairs make 105 pairs; OnConfirm ignores the last one.
constexpr int kDcsRows = 21;
// Six rows per pair for the user tone slots; Prepare, OnUserCommit and StoreUserTones all map
// slots with it.
constexpr int kUserRows = 6;
const QColor kNumberColor(221, 221, 221);
const QColor kLineColor(187, 187, 187);

// Lays out entries column-major, down one pair's rows and then on to the next pair. Entry e sits
// in row (e-1)%rows of pair (e-1)/rows; e.g. entry 23 of a 10-row grid lands in row 2, columns 4
// and 5. value, when given, fills the value column; the user grids pass none and are filled by
// Prepare.
CMSFlexGrid* MakePairGrid(int rows, int entries, const std::function<QString(int)>& value)
{
    auto* grid = new CMSFlexGrid;
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetCols(2 * kPairs);
    grid->SetRows(rows);
    // Even columns hold entry numbers and are shaded; odd columns hold values.
    for (int c = 0; c < 2 * kPairs; ++c) grid->SetColWidth(c, c % 2 == 0 ? 500 : 700);
    for (int r = 0; r < rows; ++r) {
        grid->SetRow(r);
        for (int p = 0; p < kPairs; ++p) {
            grid->SetCol(2 * p);
            grid->SetCellBackColor(kNumberColor);
        }
    }
    for (int e = 1; e <= entries; ++e) {
        const int r = (e - 1) % rows;
        const int p = (e - 1) / rows;
        grid->SetTextMatrix(r, 2 * p, QString::number(e));
        if (value) grid->SetTextMatrix(r, 2 * p + 1, value(e));
    }
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * grid->frameWidth();
    // The fixed width is the column widths plus the frame, plus a scroll bar's width for grids
    // taller than ten rows. The height shows at most ten rows.
    int width = frame + (rows > kCtcssRows ? grid->verticalScrollBar()->sizeHint().width() : 0);
    for (int c = 0; c < 2 * kPairs; ++c) width += grid->columnWidth(c);
    grid->setFixedSize(width, grid->verticalHeader()->defaultSectionSize() * std::min(rows, kCtcssRows) + frame);
    return grid;
}

// The entry of the pair that holds a grid's current cell.
int CurrentEntry(const CMSFlexGrid& grid)
{
    // Inverse of MakePairGrid's layout, working from either column of a pair; e.g. in the 21-row
    // DCS grid, row 4, column 3 gives 1*21+4+1 = 26.
    return (grid.Col() / 2) * grid.Rows() + grid.Row() + 1;
}

// The value cell of the pair that holds a grid's current cell.
QString CurrentValue(const CMSFlexGrid& grid)
{
    // col/2*2+1 is the pair's value column; e.g. column 4 or 5 both give 5.
    return grid.TextMatrix(grid.Row(), grid.Col() / 2 * 2 + 1);
}

// Puts the current cell on entry 1's value and scrolls to the top, so a previous choice does not
// carry into the next showing.
void ResetCurrent(CMSFlexGrid& grid)
{
    grid.SetRow(0);
    grid.SetCol(1);
    grid.SetTopRow(0);
}

}  // namespace

CSubaudioTone::CSubaudioTone(CChannelDlg& page, QWidget* parent) : QDialog(parent), m_page(page)
{
    setWindowTitle(QStringLiteral("Sub-audio Tone Setting"));
    m_modes = new QButtonGroup(this);
    auto* modeRow = new QHBoxLayout;
    static const char* const kModeNames[] = {"OFF", "CTCSS", "DCS", "IDCS"};
    // Each button's id is its Mode value, so checkedId and idClicked report modes directly.
    for (int mode = kModeOff; mode <= kModeIdcs; ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(kModeNames[mode]));
        m_modes->addButton(button, mode);
        modeRow->addWidget(button);
    }
    modeRow->addStretch();
    connect(m_modes, &QButtonGroup::idClicked, this, &CSubaudioTone::ApplyMode);

    m_ctcss = MakePairGrid(kCtcssRows, kCtcssCodeCount,
                           [](int e) { return QString::asprintf("%.1f", CtcssTone(e)); });
    m_dcs = MakePairGrid(kDcsRows, kDcsCodeCount, [](int e) { return QString::asprintf("%03d", DcsCode(e)); });
    m_dcs->SetWheelRule(2, 0);
    for (CMSFlexGrid* grid : {m_ctcss, m_dcs}) {
        grid->SetGridColor(kLineColor);
        // Double-clicking a standard tone confirms it at once, as the Confirm button does.
        connect(grid, &CMSFlexGrid::DblClick, this, &CSubaudioTone::OnConfirm);
    }
    m_userCtcss = MakePairGrid(kUserRows, kUserToneSlots, {});
    m_userDcs = MakePairGrid(kUserRows, kUserToneSlots, {});
    m_userCtcssBox = new QCheckBox(QStringLiteral("User Tone: 30.0 ~ 270.0 Hz"));
    m_userDcsBox = new QCheckBox(QStringLiteral("User Tone"));

    m_userCtcssEdit = new CNumericEdit;
    m_userCtcssEdit->SetDigits(3, 1);
    m_userCtcssEdit->SetRange(kLowestUserCtcssTenths / 10.0, kHighestUserCtcssTenths / 10.0);
    m_userDcsEdit = new CNumericEdit;
    m_userDcsEdit->SetDigits(3, 0);
    // 8 and 9 are refused because StoreUserTones packs each DCS digit into three bits.
    m_userDcsEdit->SetRefusedDigits(QStringLiteral("89"));
    m_userCtcssEditor = new CGridEditor(*m_userCtcss);
    m_userCtcssEditor->AddEditor(*m_userCtcssEdit);
    m_userDcsEditor = new CGridEditor(*m_userDcs);
    m_userDcsEditor->AddEditor(*m_userDcsEdit);
    for (CGridEditor* editor : {m_userCtcssEditor, m_userDcsEditor}) {
        const bool dcs = editor == m_userDcsEditor;
        CNumericEdit* edit = dcs ? m_userDcsEdit : m_userCtcssEdit;
        // An edit opens only on a value column and only when no key marker is set. Five characters
        // fit a CTCSS value such as 270.0, and three fit a DCS code.
        connect(editor, &CGridEditor::CellAction, this, [editor, edit, dcs](int, int col) {
            if (editor->KeyMarker() == CGridEditor::kNoKey && col % 2 == 1) editor->OpenEdit(*edit, dcs ? 3 : 5);
        });
        connect(editor, &CGridEditor::Commit, this,
                [this, dcs](QLineEdit*, int row, int col, const QString& text) { OnUserCommit(row, col, text, dcs); });
    }

    m_confirm = new QPushButton(QStringLiteral("Confirm"));
    m_confirm->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(m_confirm, &QPushButton::clicked, this, &CSubaudioTone::OnConfirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modeRow);
    layout->addWidget(m_ctcss);
    layout->addWidget(m_dcs);
    layout->addWidget(m_userCtcssBox);
    layout->addWidget(m_userCtcss);
    layout->addWidget(m_userDcsBox);
    layout->addWidget(m_userDcs);
    layout->addStretch();
    layout->addLayout(buttons);
    // The fixed size constraint makes the dialog resize to fit whichever grids the mode shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CSubaudioTone::Model() const
{
    return m_page.Image().ModelCode();
}

QRadioButton* CSubaudioTone::ModeButton(int mode) const
{
    return qobject_cast<QRadioButton*>(m_modes->button(mode));
}

int CSubaudioTone::CurrentMode() const
{
    return m_modes->checkedId();
}

void CSubaudioTone::SetMode(int mode)
{
    // setChecked does not emit idClicked, so ApplyMode is called directly here.
    if (QAbstractButton* button = m_modes->button(mode)) button->setChecked(true);
    ApplyMode(mode);
}

void CSubaudioTone::ApplyMode(int mode)
{
    // User boxes and grids appear only on narrow models; IDCS shows the standard DCS grid without
    // user tones.
    const bool user = IsNarrowModel(Model());
    m_ctcss->setVisible(mode == kModeCtcss);
    m_dcs->setVisible(mode == kModeDcs || mode == kModeIdcs);
    m_userCtcssBox->setVisible(user && mode == kModeCtcss);
    m_userCtcss->setVisible(user && mode == kModeCtcss);
    m_userDcsBox->setVisible(user && mode == kModeDcs);
    m_userDcs->setVisible(user && mode == kModeDcs);
}

void CSubaudioTone::Prepare()
{
    const CRadioImage& image = m_page.Image();
    for (CMSFlexGrid* grid : {m_ctcss, m_dcs, m_userCtcss, m_userDcs}) ResetCurrent(*grid);
    m_row = m_page.Grid().Row();
    m_col = m_page.Grid().Col();
    // Any column other than RX Tone is treated as the TX side.
    m_rx = m_col == kColRxTone;
    // Group numbers start at 1, and grid row 1 is channel index 0.
    const int gi = m_page.CurrentGroup() - 1;
    const int ci = m_row - 1;
    const int code = ReadRecordBits(image, gi, ci, ToneBits(m_rx));
    const bool inverted = ReadRecordBits(image, gi, ci, InvertedBits(m_rx)) != 0;

    // Both boxes start clear, so only a user code found below checks one.
    m_userCtcssBox->setChecked(false);
    m_userDcsBox->setChecked(false);
    // Code ranges: 0 is off, 1 to kCtcssCodeCount standard CTCSS, then DCS up to
    // kFirstUserCtcssCode (IDCS when the inversion bit is set), then user CTCSS, then user DCS up
    // to kLastToneCode.
    if (code == 0) {
        SetMode(kModeOff);
    } else if (code <= kCtcssCodeCount) {
        SetMode(kModeCtcss);
    } else if (code < kFirstUserCtcssCode) {
        SetMode(inverted ? kModeIdcs : kModeDcs);
    } else if (code < kFirstUserDcsCode) {
        m_userCtcssBox->setChecked(true);
        SetMode(kModeCtcss);
    } else if (code <= kLastToneCode) {
        m_userDcsBox->setChecked(true);
        SetMode(kModeDcs);
    }
    // User slots use the same layout as MakePairGrid, filling the value columns.
    for (int slot = 1; slot <= kUserToneSlots; ++slot) {
        const int r = (slot - 1) % kUserRows;
        const int c = (slot - 1) / kUserRows * 2 + 1;
        m_userCtcss->SetTextMatrix(r, c, QString::fromStdString(UserCtcssText(image, slot)));
        m_userDcs->SetTextMatrix(r, c, QString::fromStdString(UserDcsText(image, slot)));
    }
}

void CSubaudioTone::OnConfirm()
{
    const int mode = CurrentMode();
    // The blank 105th pair of the DCS grid chooses nothing.
    if ((mode == kModeDcs || mode == kModeIdcs) && m_dcs->Row() == kDcsRows - 1 && m_dcs->Col() >= 2 * kPairs - 2)
        return;

    // Codes are built to match Prepare's ranges; e.g. DCS entry 5 gives kCtcssCodeCount + 5, and
    // user CTCSS slot 3 gives kFirstUserCtcssCode + 2.
    int code = 0;
    QString text = QStringLiteral("OFF");
    if (mode == kModeCtcss && m_userCtcssBox->isChecked()) {
        code = CurrentEntry(*m_userCtcss) + kFirstUserCtcssCode - 1;
        text = QStringLiteral("USER: ") + CurrentValue(*m_userCtcss);
    } else if (mode == kModeCtcss) {
        code = CurrentEntry(*m_ctcss);
        text = QString::asprintf("CTCSS: %3.1f", CtcssTone(code));
    } else if (mode == kModeDcs && m_userDcsBox->isChecked()) {
        code = CurrentEntry(*m_userDcs) + kFirstUserDcsCode - 1;
        text = QStringLiteral("USER: ") + CurrentValue(*m_userDcs);
    } else if (mode == kModeDcs || mode == kModeIdcs) {
        const int entry = CurrentEntry(*m_dcs);
        code = entry + kCtcssCodeCount;
        text = QString::asprintf(mode == kModeIdcs ? "IDCS: %03d" : "DCS: %03d", DcsCode(entry));
    }

    CRadioImage& image = m_page.Image();
    CMSFlexGrid& grid = m_page.Grid();
    const int gi = m_page.CurrentGroup() - 1;
    const int ci = m_row - 1;
    // OFF leaves the inversion bit untouched; other modes set it for IDCS and clear it otherwise.
    const auto writeSide = [&](bool rx, int col) {
        grid.SetTextMatrix(m_row, col, text);
        image.WriteToneCode(gi, ci, rx, static_cast<std::uint8_t>(code));
        if (mode != kModeOff) WriteRecordBits(image, gi, ci, InvertedBits(rx), mode == kModeIdcs);
    };
    writeSide(m_rx, m_col);
    // Choosing an RX tone also sets TX when TX shows OFF; choosing TX never touches RX.
    if (m_rx && grid.TextMatrix(m_row, kColTxTone) == QLatin1String("OFF")) writeSide(false, kColTxTone);

    // User tones reach the image only here, after the code is written.
    StoreUserTones();
    accept();
}

void CSubaudioTone::OnUserCommit(int row, int col, const QString& text, bool dcs)
{
    CMSFlexGrid& grid = dcs ? *m_userDcs : *m_userCtcss;
    // Same slot layout as Prepare; e.g. row 2, column 3 of the six-row grid is slot 1*6+2+1 = 9.
    const int slot = (col / 2) * kUserRows + row + 1;
    QString value;
    if (dcs) {
        // An empty DCS commit is ignored; typed digits are padded, e.g. 23 becomes "023".
        if (text.isEmpty()) return;
        value = QString::asprintf("%03d", text.toInt());
    } else {
        double hz = 0;
        // A CTCSS value must pass the edit's range check, otherwise the cell keeps its text.
        if (!m_userCtcssEdit->IsValid() || !m_userCtcssEdit->Value(hz)) return;
        value = QString::asprintf("%3.1f", hz);
    }
    // An unchanged value returns before the in-use check, so retyping a tone that is in use gives
    // no warning.
    if (value == grid.TextMatrix(row, col)) return;
    const int code = slot + (dcs ? kFirstUserDcsCode : kFirstUserCtcssCode) - 1;
    // A slot whose code a channel uses keeps its value; otherwise only the grid text changes here.
    if (ToneCodeInUse(m_page.Image(), code)) {
        ShowMessage(this, QStringLiteral("This user tone is using."), QStringLiteral("Warning"), MsgIcon::Warning);
        return;
    }
    grid.SetTextMatrix(row, col, value);
}

void CSubaudioTone::StoreUserTones()
{
    CRadioImage& image = m_page.Image();
    // Every slot is rewritten on each Confirm, changed or not.
    for (int slot = 1; slot <= kUserToneSlots; ++slot) {
        const int r = (slot - 1) % kUserRows;
        const int c = (slot - 1) / kUserRows * 2 + 1;
        const QString tone = m_userCtcss->TextMatrix(r, c);
        // Removing the dot gives tenths of a hertz, e.g. "88.5" becomes 885; an empty cell writes
        // 0.
        QString digits = tone;
        digits.remove(QLatin1Char('.'));
        WriteUserCtcss(image, slot, digits.toInt());

        const QString dcs = m_userDcs->TextMatrix(r, c).rightJustified(3, QLatin1Char('0'));
        // A non-digit counts as 0, and each digit is packed into three bits; e.g. "023" gives
        // 0*64+2*8+3 = 19, and an empty cell gives 0.
        const auto d = [&](int i) { return std::max(0, dcs[i].digitValue()) & 7; };
        WriteUserDcs(image, slot, d(0) * 64 + d(1) * 8 + d(2));
    }
}

}  // namespace k900
