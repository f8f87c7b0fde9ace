/*
 * A dialog that enters a run of channels in the page's current group. Prepare sets the range to
 * the group's whole capacity and picks the frequency band from the model: three model codes use
 * 136 to 174 MHz, all others 400 to 470 MHz. When focus leaves the start or the interval field,
 * the value is reformatted or reset to its default. OnOk refuses anything that leaving a field
 * would have changed, checks the range and the start frequency, and hands AutoEntryParams to the
 * page's AutoFill, which enters each channel as if it had been typed.
 */
#include "AutoChannelEntry.h"

#include "ChannelDlg.h"
#include "ChannelRecord.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "ui/NumericEdit.h"
#include "ui/UiServices.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace k900 {

namespace {

// These three model codes use the 136–174 MHz band; every other model uses 400–470 MHz.
bool VhfModel(int model)
{
    return model == kQV30DA || model == kQV30DB || model == kQV30NA;
}

QLineEdit* DigitsEdit(QObject* owner)
{
    auto* edit = new QLineEdit;
    // The pattern also accepts an empty text, which converts to 0 and is then refused by OnOk's
    // range check.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), owner));
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

}  // namespace

CAutoChannelEntry::CAutoChannelEntry(CChannelDlg& page, QWidget* parent) : QDialog(parent), m_page(page)
{
    setWindowTitle(QString());
    m_first = DigitsEdit(this);
    m_last = DigitsEdit(this);
    m_allowed = new QLineEdit;
    m_allowed->setEnabled(false);
    m_start = new CNumericEdit;
    m_band = new QLineEdit;
    m_band->setEnabled(false);
    m_interval = new CNumericEdit;
    m_spacing = new QComboBox;
    m_power = new QComboBox;
    m_start->installEventFilter(this);
    m_interval->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Channel Range")), 0, 0);
    auto* range = new QHBoxLayout;
    range->addWidget(m_first);
    range->addWidget(new QLabel(QStringLiteral("~")));
    range->addWidget(m_last);
    grid->addLayout(range, 0, 1);
    grid->addWidget(m_allowed, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Start Frequency(MHz)")), 1, 0);
    grid->addWidget(m_start, 1, 1);
    grid->addWidget(m_band, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Channel Interval(KHz)")), 2, 0);
    grid->addWidget(m_interval, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Channel Sapce")), 3, 0);
    grid->addWidget(m_spacing, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("TX Power")), 4, 0);
    grid->addWidget(m_power, 4, 1);

    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(m_ok, &QPushButton::clicked, this, &CAutoChannelEntry::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QString CAutoChannelEntry::DefaultStart() const
{
    // The default start is 25 kHz above the bottom of the model's band.
    return VhfModel(m_page.Image().ModelCode()) ? QStringLiteral("136.02500") : QStringLiteral("400.02500");
}

void CAutoChannelEntry::Prepare()
{
    const int capacity = m_page.Image().GroupCapacity(m_page.CurrentGroup());
    const bool vhf = VhfModel(m_page.Image().ModelCode());
    m_start->SetDigits(3, 5);
    m_interval->SetDigits(4, 1);
    m_interval->SetRange(0.0, 1000.0);
    m_allowed->setText(QString::asprintf("1 ~ %d", capacity));
    m_first->setText(QStringLiteral("1"));
    // By default the range covers the whole group, 1 to its capacity.
    m_last->setText(QString::number(capacity));
    m_start->setText(DefaultStart());
    m_band->setText(vhf ? QStringLiteral("136 ~ 174") : QStringLiteral("400 ~ 470"));
    // The start field's range follows the band shown next to it.
    if (vhf) m_start->SetRange(136.0, 174.0);
    else m_start->SetRange(400.0, 470.0);
    m_interval->setText(QStringLiteral("12.5"));
    m_spacing->clear();
    m_spacing->addItems({QStringLiteral("N"), QStringLiteral("W")});
    m_spacing->setCurrentIndex(0);
    m_power->clear();
    m_power->addItems({QStringLiteral("L"), QStringLiteral("H")});
    m_power->setCurrentIndex(0);
}

void CAutoChannelEntry::CheckStart()
{
    double mhz = 0;
    // A valid value is shown with five decimals, so 136.025 becomes "136.02500". Anything else is
    // replaced by the band's default start.
    if (m_start->IsValid() && m_start->Value(mhz)) m_start->setText(QString::asprintf("%3.5f", mhz));
    else m_start->setText(DefaultStart());
}

void CAutoChannelEntry::CheckInterval()
{
    double khz = 0;
    m_interval->Value(khz);
    // The interval is converted from kHz to Hz for the step check, so 12.5 kHz becomes 12500. A
    // negative step code means no step fits that interval.
    if (StepCodeOfHz(static_cast<long long>(khz * 1000.0)) >= 0 && m_interval->IsValid()) {
        // A valid interval is shown with one decimal, so 12.5 stays "12.5".
        m_interval->setText(QString::asprintf("%4.1f", khz));
        return;
    }
    m_interval->setText(QStringLiteral("12.5"));
    ShowMessage(this, QStringLiteral("The interval is wrong.\r\n\r\nReference Frequency: 6.250, 5.000, 3.125, 2.500 KHz"),
                QStringLiteral("Error"), MsgIcon::Error);
}

bool CAutoChannelEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Focus moving to a popup does not count as leaving the field, so no check runs then.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == m_start) CheckStart();
        else if (watched == m_interval) CheckInterval();
    }
    return QDialog::eventFilter(watched, event);
}

void CAutoChannelEntry::OnOk()
{
    // Enter presses OK without leaving a field: a start frequency or an
    // interval that leaving the field would replace is refused with its
    // message, and nothing is entered from a value the user did not give.
    double typedStart = 0;
    // Checked before CheckStart runs, because CheckStart would quietly replace a bad start with
    // the default.
    if (!m_start->IsValid() || !m_start->Value(typedStart)) {
        ShowMessage(this, QStringLiteral("The start frequency is wrong."), QStringLiteral("Error"), MsgIcon::Error);
        m_start->setFocus();
        return;
    }
    double typedInterval = 0;
    m_interval->Value(typedInterval);
    // CheckInterval resets the field to 12.5 and shows its message here; focus goes back so the
    // user can correct the value.
    if (!m_interval->IsValid() || StepCodeOfHz(static_cast<long long>(typedInterval * 1000.0)) < 0) {
        CheckInterval();
        m_interval->setFocus();
        return;
    }
    // Both fields have passed, so these calls only reformat them before the values are read again
    // below.
    CheckStart();
    CheckInterval();
    AutoEntryParams params;
    params.first = m_first->text().toInt();
    params.last = m_last->text().toInt();
    double start = 0;
    double interval = 0;
    m_start->Value(start);
    m_interval->Value(interval);
    const int capacity = m_page.Image().GroupCapacity(m_page.CurrentGroup());
    // The range must lie within 1 to the group's capacity, with first not after last. With a
    // capacity of 16, a range of 5 to 20 is refused.
    if (params.first < 1 || params.first > params.last || params.last > capacity) {
        ShowMessage(this, QString::asprintf("The channel range is wrong.\r\n\r\nChannel Range: 1 ~ %d", capacity),
                    QStringLiteral("Error"), MsgIcon::Error);
        return;
    }
    // The start must also give a step code for this model; a negative code means it is refused.
    if (FrequencyStepCode(m_page.Image().ModelCode(), start) < 0) {
        ShowMessage(this, QStringLiteral("The start frequency is wrong."), QStringLiteral("Error"), MsgIcon::Error);
        return;
    }
    params.startMHz = start;
    // AutoFill steps in MHz, so 12.5 kHz becomes 0.0125 MHz.
    params.intervalMHz = interval / 1000.0;
    params.spacing = m_spacing->currentText();
    params.power = m_power->currentText();
    m_page.AutoFill(params);
    accept();
}

}  // namespace k900
