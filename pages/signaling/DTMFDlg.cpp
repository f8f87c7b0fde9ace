/*
 * Builds the DTMF tab and moves its values between the controls and the radio image. The Signaling
 * Operation, Selcall Action, timing and check-box controls each get a control number and go to
 * BindSettings as (number, setting name) lines, so the binder shows their defaults, loads them and
 * saves them. The TX and RX grids are filled and read row by row through DtmfCode, with grid row
 * k+1 holding image entry k and row 0 holding the titles. Edits stay in the controls until
 * SaveToImage writes them.
 */
#include "DTMFDlg.h"

#include "CodeListGrid.h"
#include "SelcallActionGroup.h"
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "pages/DropList.h"
#include "pages/PageHost.h"
#include "ui/ImageText.h"
#include "ui/MSFlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace k900 {

namespace {

constexpr int kDtmfCodeLength = 16;

// Accepts only ASCII DTMF characters and uppercases them, so a typed "b" is stored as "B". The
// range check comes first so that a non-ASCII character cannot narrow to an accepted char.
bool TakeDtmfChar(QChar& ch)
{
    if (ch.unicode() > 0x7F || !IsDtmfCodeChar(static_cast<char>(ch.unicode()))) return false;
    ch = ch.toUpper();
    return true;
}

// The timing lists' settings in the order of CDTMFDlg::Time.
constexpr const char* kTimeSettings[CDTMFDlg::kTimeCount] = {
    "dtmf.first_tone_delay", "dtmf.first_tone_time", "dtmf.tx_hold_time",  "dtmf.mark_time",
    "dtmf.space_time",       "dtmf.auto_reset_time", "dtmf.remind_time"};

// Each timing list's number is IDC_FIRST_TIME plus its Time index, so kTimeSettings must stay in
// Time order. The four Selcall Action lines, named under "dtmf", follow them.
std::vector<SettingBinding> DtmfBindings()
{
    using D = CDTMFDlg;
    std::vector<SettingBinding> lines = {
        {D::IDC_SIGNALING_OPERATION, "dtmf.signaling_operation"},
        {D::IDC_SIDE_TONE, "dtmf.side_tone"},
        {D::IDC_TRANSPONDER, "dtmf.transponder"},
    };
    for (int i = 0; i < D::kTimeCount; ++i) lines.push_back({D::IDC_FIRST_TIME + i, kTimeSettings[i]});
    for (SettingBinding& line : CSelcallActionGroup::Bindings("dtmf")) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

CDTMFDlg::CDTMFDlg(CPageHost& host, QWidget* parent) : CSignalingPage(host, parent)
{
    auto* left = new QGridLayout;
    m_operation = AddListRow(*left, 0, QStringLiteral("Signaling Operation"), SignalingOperationList(),
                             IDC_SIGNALING_OPERATION);
    m_actions = new CSelcallActionGroup(QStringLiteral(" Selcall Action"), QStringLiteral("DTMF Code Squelch"), this);
    left->addWidget(m_actions, 1, 0, 1, 2);
    left->setRowStretch(2, 1);

    auto* middle = new QGridLayout;
    // These lists get their control numbers in the loop further down, by their Time index, not
    // here.
    m_times[kFirstToneDelay] = AddListRow(*middle, 0, QStringLiteral("First Tone Delay Time (s)"), FirstToneDelayList());
    m_times[kFirstToneTime] = AddListRow(*middle, 1, QStringLiteral("First Tone Time (s)"), DtmfFirstToneTimeList());
    m_times[kTxHold] = AddListRow(*middle, 2, QStringLiteral("TX Hold Time (s)"), DtmfTxHoldList());
    m_times[kMark] = AddListRow(*middle, 3, QStringLiteral("Mark Time (s)"), DtmfMarkSpaceList());
    m_times[kSpace] = AddListRow(*middle, 4, QStringLiteral("Space Time (s)"), DtmfMarkSpaceList());
    middle->setRowStretch(5, 1);

    auto* right = new QGridLayout;
    m_times[kAutoReset] = AddListRow(*right, 0, QStringLiteral("Auto Reset Time (s)"), SecondsList());
    m_times[kRemind] = AddListRow(*right, 1, QStringLiteral("Remind Time (s)"), SecondsList());
    m_sideTone = new QCheckBox(QStringLiteral("Side Tone"), this);
    m_transponder = new QCheckBox(QStringLiteral("Transponder"), this);
    SetControlId(m_sideTone, IDC_SIDE_TONE);
    SetControlId(m_transponder, IDC_TRANSPONDER);
    // Every control number is set before BindSettings runs at the end of the constructor, because
    // its lines are keyed by these numbers.
    for (int i = 0; i < kTimeCount; ++i) SetControlId(m_times[i], IDC_FIRST_TIME + i);
    right->addWidget(m_sideTone, 2, 0, 1, 2);
    right->addWidget(m_transponder, 3, 0, 1, 2);
    right->setRowStretch(4, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(24);
    top->addLayout(middle);
    top->addSpacing(24);
    top->addLayout(right);
    top->addStretch(1);

    // Widths are in twips, with column 0 first as the row-label column, and the titles start at
    // column 1. The RX layout copies this one and adds five flag columns, LED to Revive, from
    // column 3 on.
    CCodeListGrid::Layout tx;
    tx.widths = {500, 1600, 1000};
    tx.titles = {QStringLiteral("Code"), QStringLiteral("Text")};
    tx.codeLength = kDtmfCodeLength;
    m_tx = new CCodeListGrid(tx, this);
    CCodeListGrid::Layout rx = tx;
    rx.widths = {500, 1600, 1000, 800, 800, 800, 800, 800};
    rx.titles << QStringLiteral("LED") << QStringLiteral("Icon") << QStringLiteral("Alert") << QStringLiteral("Stun")
              << QStringLiteral("Revive");
    rx.firstFlagColumn = 3;
    m_rx = new CCodeListGrid(rx, this);

    for (CCodeListGrid* list : {m_tx, m_rx}) {
        list->codeChar = TakeDtmfChar;
        // A committed code is applied to the whole row and every cell is rewritten, so the
        // defaults that CommitDtmfCode fills in show at once. For example, typing "12" into an
        // empty RX row 3 gives the text "DTMF 3" and all flags OFF, while an empty code leaves the
        // row as it was.
        list->codeCommitted = [this, list](int row, const QString& text) {
            DtmfCode code = Row(*list, row);
            CommitDtmfCode(code, text.toStdString(), list == m_rx, row);
            ShowRow(*list, row, code);
        };
    }

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("TX Code List"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("RX Code List"), this), 0, 1);
    lists->addWidget(&m_tx->Grid(), 1, 0);
    lists->addWidget(&m_rx->Grid(), 1, 1);
    lists->setColumnStretch(2, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addSpacing(8);
    page->addLayout(lists);
    page->addStretch(1);

    // currentIndexChanged is not emitted when a load sets the same index again, so SetDefaults and
    // LoadFromImage also call FollowSignalingOperation themselves.
    connect(m_operation, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_actions->FollowSignalingOperation(index == 1); });

    // BindSettings needs the page layout set above, because it appends its spare box there.
    // SetDefaults needs the binder that BindSettings creates.
    BindSettings("dtmf", DtmfBindings());
    SetDefaults();
}

void CDTMFDlg::SetDefaults()
{
    Binder().ShowDefaults(Host().Image());
    FollowSignalingOperation();
    m_tx->Reset();
    m_rx->Reset();
}

void CDTMFDlg::FollowSignalingOperation()
{
    m_actions->FollowSignalingOperation(m_operation->currentIndex() == 1);
}

// Reads a grid row into a DtmfCode, converting the Text cell to the image's text form; ShowRow
// does the reverse.
DtmfCode CDTMFDlg::Row(const CCodeListGrid& list, int row) const
{
    DtmfCode code;
    code.code = list.Cell(row, CCodeListGrid::kCodeColumn).toStdString();
    code.text = ToImageText(list.Cell(row, CCodeListGrid::kTextColumn));
    code.flags = list.Flags(row);
    return code;
}

void CDTMFDlg::ShowRow(CCodeListGrid& list, int row, const DtmfCode& code)
{
    list.SetCell(row, CCodeListGrid::kCodeColumn, QString::fromStdString(code.code));
    list.SetCell(row, CCodeListGrid::kTextColumn, FromImageText(code.text));
    list.SetFlags(row, code.flags);
}

DtmfCode CDTMFDlg::TxRow(int row) const
{
    return Row(*m_tx, row);
}

DtmfCode CDTMFDlg::RxRow(int row) const
{
    return Row(*m_rx, row);
}

void CDTMFDlg::LoadFromImage()
{
    const CRadioImage& image = Host().Image();
    Binder().Load(image);
    FollowSignalingOperation();
    // Empty entries come back with empty fields and still overwrite the row, so codes from an
    // earlier image do not linger.
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        ShowRow(*m_tx, k + 1, ReadDtmfCode(image, false, k));
        ShowRow(*m_rx, k + 1, ReadDtmfCode(image, true, k));
    }
}

void CDTMFDlg::SaveToImage()
{
    CRadioImage& image = Host().Image();
    Binder().Save(image);
    // The flags byte carries the Channel Scan No that the Option1 page's save stored.
    WriteSettingField(image, "option1.channel_scan_no", Host().StoredChannelScanNo());
    // TX and RX entries are written for every row, empty ones included.
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        WriteDtmfCode(image, false, k, TxRow(k + 1));
        WriteDtmfCode(image, true, k, RxRow(k + 1));
    }
}

}  // namespace k900
