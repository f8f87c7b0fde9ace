/*
 * Shows eight numbered check boxes for one TX row. It enables as many as the code has digits and
 * ticks those marked "O" in the Editable Digit cell. Confirm packs the boxes into a bit mask and
 * writes it to the image for that row before the dialog closes.
 */
#include "5ToneEditableDigitDlg.h"

#include "image/FiveToneCodes.h"
#include "SignalingPage.h"
#include "image/RadioImage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace k900 {

C5ToneEditableDigitDlg::C5ToneEditableDigitDlg(CRadioImage& image, int txRow, int digits, const QString& editable,
                                               QWidget* parent)
    : QDialog(parent), m_image(image), m_txRow(txRow)
{
    setWindowTitle(QStringLiteral("Editable Digit Setting"));
    auto* boxes = new QGridLayout;
    for (int i = 0; i < kPositions; ++i) {
        auto* label = new QLabel(QString::number(i + 1), this);
        label->setAlignment(Qt::AlignCenter);
        boxes->addWidget(label, 0, i, Qt::AlignHCenter);
        QCheckBox* box = m_boxes[static_cast<std::size_t>(i)] = new QCheckBox(this);
        boxes->addWidget(box, 1, i, Qt::AlignHCenter);
        // Positions beyond the code stay disabled and clear.
        box->setEnabled(i < digits);
        // A box is ticked only when its character in the cell is exactly "O". With three digits,
        // boxes 4 to 8 stay clear whatever the cell holds.
        box->setChecked(i < digits && editable.mid(i, 1) == QLatin1String("O"));
    }


    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(ConfirmCancelButtons(*this));
}

std::uint8_t C5ToneEditableDigitDlg::Mask() const
{
    std::uint8_t mask = 0;
    for (int i = 0; i < kPositions; ++i)
        if (m_boxes[static_cast<std::size_t>(i)]->isChecked()) mask |= static_cast<std::uint8_t>(1 << i);
    return mask;
}

void C5ToneEditableDigitDlg::accept()
{
    // The mask is written before the dialog closes, so the page can read it back at once.
    WriteFiveToneMask(m_image, m_txRow, Mask());
    QDialog::accept();
}

}  // namespace k900
