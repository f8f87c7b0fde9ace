// Editable Digit Setting: which digit positions of a 5-tone TX code may be
// changed on the radio. One box per digit of the code; "Confirm" writes the
// mask into the image at once.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;

namespace k900 {

class CRadioImage;

class C5ToneEditableDigitDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPositions = 8;

    // TX row 1..16, the number of digits of its code, and its Editable Digit
    // cell ("O" for an editable position).
    C5ToneEditableDigitDlg(CRadioImage& image, int txRow, int digits, const QString& editable,
                           QWidget* parent = nullptr);

    // Box 1 as bit 0 .. box 8 as bit 7.
    std::uint8_t Mask() const;
    QCheckBox* Box(int position) const { return m_boxes[static_cast<std::size_t>(position - 1)]; }

    void accept() override;

private:
    CRadioImage& m_image;
    int m_txRow;
    std::array<QCheckBox*, kPositions> m_boxes{};
};

}  // namespace k900
