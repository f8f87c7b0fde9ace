#include "DTMFDlg.h"

#include "CodeListGrid.h"
#include "SelcallActionGroup.h"
#include "image/RadioImage.h"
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

bool TakeDtmfChar(QChar& ch)
{
    if (ch.unicode() > 0x7F || !IsDtmfCodeChar(static_cast<char>(ch.unicode()))) return false;
    ch = ch.toUpper();
    return true;
}

}  // namespace

CDTMFDlg::CDTMFDlg(CPageHost& host, QWidget* parent) : CSignalingPage(host, parent)
{
    auto* left = new QGridLayout;
    m_operation = AddListRow(*left, 0, QStringLiteral("Signaling Operation"), SignalingOperationList());
    m_actions = new CSelcallActionGroup(QStringLiteral(" Selcall Action"), QStringLiteral("DTMF Code Squelch"), this);
    left->addWidget(m_actions, 1, 0, 1, 2);
    left->setRowStretch(2, 1);

    auto* middle = new QGridLayout;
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

    connect(m_operation, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_actions->FollowSignalingOperation(index == 1); });

    SetDefaults();
}

void CDTMFDlg::SetDefaults()
{
    ShowSettings(DtmfSettings{});
    m_tx->Reset();
    m_rx->Reset();
}

void CDTMFDlg::ShowSettings(const DtmfSettings& s)
{
    m_operation->setCurrentIndex(s.selcall ? 1 : 0);
    // A loaded "ANI" disables the Selcall Action lists just as choosing it does.
    m_actions->FollowSignalingOperation(s.selcall);
    m_sideTone->setChecked(s.sideTone);
    m_transponder->setChecked(s.transponder);
    m_actions->SetValue(s.action);
    for (int i = 0; i < kTimeCount; ++i) SelectIndex(*m_times[i], s.times[i]);
}

DtmfSettings CDTMFDlg::Settings() const
{
    DtmfSettings s;
    s.sideTone = m_sideTone->isChecked();
    s.transponder = m_transponder->isChecked();
    s.selcall = m_operation->currentIndex() == 1;
    s.channelScanNo = Host().StoredChannelScanNo();
    s.action = m_actions->Value();
    for (int i = 0; i < kTimeCount; ++i) s.times[i] = ListIndex(*m_times[i]);
    return s;
}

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
    ShowSettings(ReadDtmfSettings(image));
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        ShowRow(*m_tx, k + 1, ReadDtmfCode(image, false, k));
        ShowRow(*m_rx, k + 1, ReadDtmfCode(image, true, k));
    }
}

void CDTMFDlg::SaveToImage()
{
    CRadioImage& image = Host().Image();
    WriteDtmfSettings(image, Settings());
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        WriteDtmfCode(image, false, k, TxRow(k + 1));
        WriteDtmfCode(image, true, k, RxRow(k + 1));
    }
}

}  // namespace k900
