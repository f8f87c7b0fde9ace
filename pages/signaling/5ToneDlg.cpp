/*
 * Builds the 5-Tone tab: a left column of bound lists with the Selcall Action group, and a TX and
 * an RX CCodeListGrid on the right. CCodeListGrid does the editing and calls back into the page's
 * hooks. Both lists share the page's character filter and code-commit hook; only the TX list has
 * the Editable Digit handler and the delete hook. Row and ShowRow convert between a grid row and a
 * FiveToneCode: TX rows carry the Editable Digit cell, RX rows the flags. Load and save move whole
 * lists through that pair. The editable-digit masks bypass SaveToImage: the dialog and Delete
 * write them into the image directly.
 */
#include "5ToneDlg.h"

#include "5ToneEditableDigitDlg.h"
#include "CodeListGrid.h"
#include "SelcallActionGroup.h"
#include "UserToneSetting.h"
#include "image/RadioImage.h"
#include "pages/PageHost.h"
#include "ui/ImageText.h"
#include "ui/MSFlexGrid.h"
#include "ui/UiServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace k900 {

namespace {

// Both lists show eight rows, so the 16 TX and 24 RX codes scroll.
constexpr int kVisibleRows = 8;
constexpr int kWheelRows = 2;

// Serves both as a filter and as a normaliser. The check runs on the character as typed, before
// upper-casing, so a lower-case letter gets in only if IsFiveToneCodeChar accepts it.
bool TakeFiveToneChar(QChar& ch)
{
    if (ch.unicode() > 0x7F || !IsFiveToneCodeChar(static_cast<char>(ch.unicode()))) return false;
    ch = ch.toUpper();
    return true;
}

std::vector<SettingBinding> FiveToneBindings()
{
    using D = C5ToneDlg;
    // The flags byte holds the operation and the display type alone: the
    // save clears its other bits.
    std::vector<SettingBinding> lines = {
        {D::IDC_SIGNALING_OPERATION, "five_tone.signaling_operation", true},
        {D::IDC_DISPLAY_TYPE, "five_tone.display_type"},
        {D::IDC_FIRST_TONE_TIME, "five_tone.first_tone_time"},
        {D::IDC_FIRST_TONE_DELAY, "five_tone.first_tone_delay"},
        {D::IDC_AUTO_RESET, "five_tone.auto_reset_time"},
        {D::IDC_REMIND, "five_tone.remind_time"},
        {D::IDC_AUTO_OPEN, "five_tone.auto_open"},
    };
    // The Selcall Action group's bindings are appended under the same "five_tone" prefix, so one
    // binder loads and saves them with the page's own lists.
    for (SettingBinding& line : CSelcallActionGroup::Bindings("five_tone")) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

C5ToneDlg::C5ToneDlg(CPageHost& host, QWidget* parent) : CSignalingPage(host, parent)
{
    auto* left = new QGridLayout;
    m_operation = AddListRow(*left, 0, QStringLiteral("Signaling Operation"), SignalingOperationList(),
                             IDC_SIGNALING_OPERATION);
    m_actions = new CSelcallActionGroup(QStringLiteral("  Selcall Action"), QStringLiteral("5-Tone Code Squelch"), this);
    left->addWidget(m_actions, 1, 0, 1, 2);
    m_firstToneTime = AddListRow(*left, 2, QStringLiteral("First Tone Time (ms)"), FiveToneFirstToneTimeList(),
                                 IDC_FIRST_TONE_TIME);
    m_firstToneDelay = AddListRow(*left, 3, QStringLiteral("First Tone Delay Time (s)"), FirstToneDelayList(),
                                  IDC_FIRST_TONE_DELAY);
    m_autoReset = AddListRow(*left, 4, QStringLiteral("Auto Reset Time (s)"), SecondsList(), IDC_AUTO_RESET);
    m_remind = AddListRow(*left, 5, QStringLiteral("Remind Time (s)"), SecondsList(), IDC_REMIND);
    m_displayType = AddListRow(*left, 6, QStringLiteral("Code List Display Type"), FiveToneDisplayTypeList(),
                               IDC_DISPLAY_TYPE);
    m_autoOpen = AddListRow(*left, 7, QStringLiteral("TX 5-Tone Auto Open (s)"), FiveToneAutoOpenList(),
                            IDC_AUTO_OPEN);
    left->setRowStretch(8, 1);

    CCodeListGrid::Layout tx;
    tx.rows = kFiveToneTxCount;
    tx.visibleRows = kVisibleRows;
    tx.widths = {500, 1000, 1000, 1200};
    tx.titles = {QStringLiteral("Code"), QStringLiteral("Text"), QStringLiteral("Editable Digit")};
    tx.codeLength = kFiveToneCodeDigits;
    m_tx = new CCodeListGrid(tx, this);
    // The RX layout starts as a copy of the TX one, so it keeps eight visible rows and the code
    // length. It overrides the row count, the widths (column 0 plus seven), the titles and the
    // first flag column.
    CCodeListGrid::Layout rx = tx;
    rx.rows = kFiveToneRxCount;
    rx.widths = {500, 1000, 1000, 800, 800, 800, 800, 800};
    rx.titles = QStringList{QStringLiteral("Code"), QStringLiteral("Text"), QStringLiteral("LED"), QStringLiteral("Icon"),
                            QStringLiteral("Alert"), QStringLiteral("Stun"), QStringLiteral("Revive")};
    rx.firstFlagColumn = 3;
    m_rx = new CCodeListGrid(rx, this);

    for (CCodeListGrid* list : {m_tx, m_rx}) {
        list->codeChar = TakeFiveToneChar;
        // A committed code is read back from the row, passed through CommitFiveToneCode with the
        // RX flag, the row and the image, and then shown again. The cell therefore shows what the
        // rules made of the text, not the text itself.
        list->codeCommitted = [this, list](int row, const QString& text) {
            FiveToneCode code = Row(*list, row);
            CommitFiveToneCode(code, text.toStdString(), list == m_rx, row, Host().Image());
            ShowRow(*list, row, code);
        };
        list->Grid().SetWheelRule(kWheelRows);
    }
    // Only the Editable Digit column is forwarded; other TX columns beyond Code and Text do
    // nothing. RX has no such hook because its flag columns are toggled by the grid.
    m_tx->otherColumn = [this](int row, int col) {
        if (col == kEditableDigitColumn) EditDigits(row);
    };
    // The mask lives in the image only: a deleted code takes it along at once.
    m_tx->rowDeleted = [this](int row) { WriteFiveToneMask(Host().Image(), row, 0); };

    m_userTone = new QPushButton(QStringLiteral("User Tone Setting"), this);
    connect(m_userTone, &QPushButton::clicked, this, &C5ToneDlg::OpenUserToneSetting);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("TX Code List"), this), 0, 0, Qt::AlignRight | Qt::AlignTop);
    lists->addWidget(&m_tx->Grid(), 0, 1, Qt::AlignLeft);
    lists->addWidget(m_userTone, 0, 2, Qt::AlignTop);
    lists->addWidget(new QLabel(QStringLiteral("RX Code List"), this), 1, 0, Qt::AlignRight | Qt::AlignTop);
    lists->addWidget(&m_rx->Grid(), 1, 1, 1, 2, Qt::AlignLeft);
    lists->setRowStretch(2, 1);
    lists->setColumnStretch(3, 1);

    auto* page = new QHBoxLayout(this);
    page->addLayout(left);
    page->addSpacing(24);
    page->addLayout(lists, 1);

    // Index 1 of the operation list switches the Selcall Action group. FollowSignalingOperation
    // repeats this test after defaults and loads, since currentIndexChanged is not emitted when
    // the index stays the same.
    connect(m_operation, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_actions->FollowSignalingOperation(index == 1); });

    // SetDefaults runs after BindSettings so the binder can show defaults from the image.
    BindSettings("five_tone", FiveToneBindings());
    SetDefaults();
}

void C5ToneDlg::SetDefaults()
{
    Binder().ShowDefaults(Host().Image());
    FollowSignalingOperation();
    m_tx->Reset();
    m_rx->Reset();
}

void C5ToneDlg::FollowSignalingOperation()
{
    m_actions->FollowSignalingOperation(m_operation->currentIndex() == 1);
}

// The code text is taken raw, and only the text cell passes through ToImageText. HasFlags tells an
// RX row, which carries flags, from a TX row, which carries the Editable Digit cell.
FiveToneCode C5ToneDlg::Row(const CCodeListGrid& list, int row) const
{
    FiveToneCode code;
    code.code = list.Cell(row, CCodeListGrid::kCodeColumn).toStdString();
    code.text = ToImageText(list.Cell(row, CCodeListGrid::kTextColumn));
    if (list.HasFlags()) code.flags = list.Flags(row);
    else code.editable = list.Cell(row, kEditableDigitColumn).toStdString();
    return code;
}

void C5ToneDlg::ShowRow(CCodeListGrid& list, int row, const FiveToneCode& code)
{
    list.SetCell(row, CCodeListGrid::kCodeColumn, QString::fromStdString(code.code));
    list.SetCell(row, CCodeListGrid::kTextColumn, FromImageText(code.text));
    if (list.HasFlags()) list.SetFlags(row, code.flags);
    else list.SetCell(row, kEditableDigitColumn, QString::fromStdString(code.editable));
}

FiveToneCode C5ToneDlg::TxRow(int row) const
{
    return Row(*m_tx, row);
}

FiveToneCode C5ToneDlg::RxRow(int row) const
{
    return Row(*m_rx, row);
}

void C5ToneDlg::LoadFromImage()
{
    const CRadioImage& image = Host().Image();
    Binder().Load(image);
    // Called right after the binder load so the Selcall Action group matches the loaded operation.
    FollowSignalingOperation();
    for (int k = 0; k < kFiveToneTxCount; ++k) ShowRow(*m_tx, k + 1, ReadFiveToneCode(image, false, k));
    for (int k = 0; k < kFiveToneRxCount; ++k) ShowRow(*m_rx, k + 1, ReadFiveToneCode(image, true, k));
}

// The masks are not written here; they are already in the image.
void C5ToneDlg::SaveToImage()
{
    CRadioImage& image = Host().Image();
    Binder().Save(image);
    for (int k = 0; k < kFiveToneTxCount; ++k) WriteFiveToneCode(image, false, k, TxRow(k + 1));
    for (int k = 0; k < kFiveToneRxCount; ++k) WriteFiveToneCode(image, true, k, RxRow(k + 1));
}

// The number of digits is the length of the code cell's text. For example, "12345" enables five
// boxes. After Confirm, the dialog has already written the mask, so the cell is rebuilt from the
// image. Cancel leaves both the cell and the image unchanged.
void C5ToneDlg::EditDigits(int row)
{
    const QString code = m_tx->Cell(row, CCodeListGrid::kCodeColumn);
    C5ToneEditableDigitDlg dialog(Host().Image(), row, static_cast<int>(code.size()),
                                  m_tx->Cell(row, kEditableDigitColumn), this);
    if (Ui().RunModal(dialog) != QDialog::Accepted) return;
    m_tx->SetCell(row, kEditableDigitColumn,
                  QString::fromStdString(EditableDigitText(Host().Image(), row, static_cast<std::size_t>(code.size()))));
}

// The dialog works on the image directly, and its result is not used here.
void C5ToneDlg::OpenUserToneSetting()
{
    CUserToneSetting dialog(Host().Image(), this);
    Ui().RunModal(dialog);
}

}  // namespace k900
