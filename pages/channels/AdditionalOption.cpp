/*
 * A dialog that edits one channel's signaling. Prepare reads the page's current group and grid row
 * and fills the controls from that channel's record. The type list offers None plus each type the
 * host allows, the three 2-tone boxes mirror channel flags, and the 5-tone format index is derived
 * from the stored signaling value. ApplyType enables only the controls the chosen type uses.
 * OnConfirm turns the selection back into a signaling value, writes it together with the flags and
 * the ID into the image, updates the grid cell and the status line, and closes the dialog.
 */
#include "AdditionalOption.h"

#include "ChannelDlg.h"
#include "ChannelRecord.h"
#include "image/FiveToneFormats.h"
#include "image/RadioImage.h"
#include "ui/MSFlexGrid.h"
#include "ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace k900 {

namespace {

const QString kNone = QStringLiteral("None");
const QString kDtmf = QStringLiteral("DTMF");
const QString k2Tone = QStringLiteral("2-Tone");
const QString k5Tone = QStringLiteral("5-Tone");
constexpr int kMinChannelIdLength = 3;
// The 2-Tone type boxes in their index order, by their settings in the slot.
constexpr int kTwoToneTypes = 3;
// Index i matches m_twoTone[i]: 0 Individual, 1 Group, 2 Super Group.
constexpr const char* kTwoToneKeys[kTwoToneTypes] = {"two_tone_individual", "two_tone_group", "two_tone_super_group"};

}  // namespace

CAdditionalOption::CAdditionalOption(CChannelDlg& page, QWidget* parent) : QDialog(parent), m_page(page)
{
    setWindowTitle(QStringLiteral("Signaling Option"));
    m_groupEdit = new QLineEdit;
    m_groupEdit->setEnabled(false);
    m_channelEdit = new QLineEdit;
    m_channelEdit->setEnabled(false);
    m_type = new QComboBox;
    m_format = new QComboBox;
    m_channelId = new QLineEdit;
    m_channelId->setMaxLength(kChannelIdDigits);
    // Only digits can be typed; the length is capped by kChannelIdDigits, and the minimum length
    // is checked when focus leaves.
    m_channelId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_channelId->installEventFilter(this);

    auto* twoTone = new QGroupBox(QStringLiteral("2-Tone Type"));
    auto* twoToneLayout = new QVBoxLayout(twoTone);
    static const char* const kTwoToneNames[3] = {"Individual", "Group", "Super Group"};
    // Built from index 2 down, so Super Group is listed first while m_twoTone[i] still matches
    // kTwoToneKeys[i].
    for (int bit = 2; bit >= 0; --bit) {
        m_twoTone[bit] = new QCheckBox(QString::fromLatin1(kTwoToneNames[bit]));
        twoToneLayout->addWidget(m_twoTone[bit]);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Group No."), m_groupEdit);
    form->addRow(QStringLiteral("Channel No."), m_channelEdit);
    form->addRow(QStringLiteral("Signaling Type"), m_type);
    form->addRow(twoTone);
    form->addRow(QStringLiteral("5-Tone Format"), m_format);
    form->addRow(QStringLiteral("Channel ID"), m_channelId);

    m_confirm = new QPushButton(QStringLiteral("Confirm"));
    m_confirm->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(m_confirm, &QPushButton::clicked, this, &CAdditionalOption::OnConfirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_type, &QComboBox::currentIndexChanged, this, &CAdditionalOption::ApplyType);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void CAdditionalOption::Prepare()
{
    m_group = m_page.CurrentGroup();
    m_row = m_page.Grid().Row();
    const CRadioImage& image = m_page.Image();
    const CPageHost& host = m_page.Host();
    m_groupEdit->setText(QString::number(m_group));
    m_channelEdit->setText(QString::number(m_row));

    // Signals are blocked while the list is rebuilt and set, so ApplyType does not run on the
    // intermediate states; it runs once at the end.
    m_type->blockSignals(true);
    m_type->clear();
    m_type->addItem(kNone);
    if (host.SignalingTypeAvailable(SignalingType::Dtmf)) m_type->addItem(kDtmf);
    if (host.SignalingTypeAvailable(SignalingType::TwoTone)) m_type->addItem(k2Tone);
    m_format->clear();
    if (host.SignalingTypeAvailable(SignalingType::FiveTone)) {
        m_type->addItem(k5Tone);
        // The format list is filled only when 5-tone is offered; otherwise it stays empty, and the
        // count test below skips it.
        for (const char* name : kFiveToneFormats) m_format->addItem(QString::fromLatin1(name));
        m_format->setCurrentIndex(0);
    }

    for (int i = 0; i < kTwoToneTypes; ++i)
        m_twoTone[i]->setChecked(ChannelFlagOn(image, m_group - 1, m_row - 1, kTwoToneKeys[i]));
    const int value = ReadRecordBits(image, m_group - 1, m_row - 1, kSignalingBits);
    // findText gives -1 when the stored type is not offered by the host, leaving the list with no
    // selection.
    m_type->setCurrentIndex(m_type->findText(QString::fromStdString(SignalingText(value))));
    // Values from kSignalingFirst5Tone upward are 5-tone formats in list order; for example
    // kSignalingFirst5Tone + 2 selects the third format.
    if (value >= kSignalingFirst5Tone && m_format->count() > 0) m_format->setCurrentIndex(value - kSignalingFirst5Tone);
    m_type->blockSignals(false);
    ApplyType();

    const std::string id = ReadChannelId(image, m_group - 1, m_row - 1);
    // A channel without a stored ID shows "000", which already meets the minimum length.
    m_channelId->setText(id.empty() ? QStringLiteral("000") : QString::fromStdString(id));
}

void CAdditionalOption::ApplyType()
{
    const QString type = m_type->currentText();
    for (QCheckBox* box : m_twoTone) box->setEnabled(type == k2Tone);
    m_format->setEnabled(type == k5Tone);
    m_channelId->setEnabled(type == kDtmf || type == k5Tone);
    // A channel whose stored type is not offered has no selection until one is chosen.
    m_confirm->setEnabled(m_type->currentIndex() >= 0);
}

void CAdditionalOption::CheckChannelId()
{
    // A text of fewer than three digits is replaced by "000" after a message, so a short ID is
    // never written.
    if (m_channelId->text().size() >= kMinChannelIdLength) return;
    ShowMessage(this, QStringLiteral("The length of channel ID must be more than 3."), AppTitle());
    m_channelId->setText(QStringLiteral("000"));
}

bool CAdditionalOption::eventFilter(QObject* watched, QEvent* event)
{
    // Focus moving to a popup, such as a drop-down list, is not treated as leaving the field.
    if (watched == m_channelId && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        CheckChannelId();
    // The event is passed on and not consumed, so the edit still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

void CAdditionalOption::OnConfirm()
{
    const QString type = m_type->currentText();
    // Enter can reach this slot even when no type is selected; nothing is written then.
    if (m_type->currentIndex() < 0) return;
    // Enter in the ID confirms without leaving it: its check comes first.
    if (m_channelId->isEnabled()) CheckChannelId();
    int value = kSignalingNone;
    if (type == kDtmf) value = kSignalingDtmf;
    else if (type == k2Tone) value = kSignaling2Tone;
    else if (type == k5Tone) value = kSignalingFirst5Tone + std::max(0, m_format->currentIndex());

    CRadioImage& image = m_page.Image();
    const int gi = m_group - 1;
    const int ci = m_row - 1;
    // The grid shows the list's own text instead of text decoded back from the stored value.
    m_page.Grid().SetTextMatrix(m_row, kColSignaling, type);
    WriteRecordBits(image, gi, ci, kSignalingBits, value);
    // The 2-tone flags are written from the boxes whatever the type; the boxes are only disabled,
    // not cleared, for other types.
    for (int i = 0; i < kTwoToneTypes; ++i) SetChannelFlagOn(image, gi, ci, kTwoToneKeys[i], m_twoTone[i]->isChecked());
    WriteChannelId(image, gi, ci, m_channelId->text().toStdString());
    m_page.UpdateStatusLine();
    accept();
}

}  // namespace k900
