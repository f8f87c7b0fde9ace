// User Tone Setting: a standard 5-tone format's table on the left, for
// reference, and the user format on the right, bound to the catalogue's
// "user_tones.five_tone" settings. The image is read when the dialog opens
// and written only on "Confirm", once every tone lies within 300 ~ 3000 Hz.
#pragma once

#include "image/UserTones.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;

namespace k900 {

class CRadioImage;
class CSettingBinder;

class CUserToneSetting : public QDialog {
    Q_OBJECT
public:
    // Control numbers of the user format's boxes: the tones' follow
    // IDC_FIRST_TONE in the order 0..9, A..E.
    enum { IDC_TONE_PERIOD = 1001, IDC_BETWEEN_SEQ, IDC_TOLERANCE, IDC_FIRST_TONE };

    explicit CUserToneSetting(CRadioImage& image, QWidget* parent = nullptr);
    ~CUserToneSetting() override;

    QComboBox* Format() const { return m_format; }
    // The standard format's boxes: tones 0..14, then Tone Period, Between
    // Seq and Tolerance (15, 16, 17).
    QLineEdit* StandardBox(int index) const { return m_standard[static_cast<std::size_t>(index)]; }
    QLineEdit* UserTone(int tone) const { return m_userTones[static_cast<std::size_t>(tone)]; }
    QLineEdit* TonePeriod() const { return m_tonePeriod; }
    QLineEdit* BetweenSeq() const { return m_betweenSeq; }
    QComboBox* Tolerance() const { return m_tolerance; }

    // "Confirm": checks the tones, saves and closes, or corrects the first
    // tone out of range with a message and stays open.
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowStandardFormat(int index);
    // An emptied time box stores 0, one over its limit the limit, as leaving
    // the box makes it; a box that opened empty (the image holds no time of
    // the range there) keeps the image's bytes.
    void SettleTime(QLineEdit& box, const char* setting, int limit);

    CRadioImage& m_image;
    QComboBox* m_format = nullptr;
    std::array<QLineEdit*, kFiveToneDigitCount + 3> m_standard{};
    std::array<QLineEdit*, kFiveToneDigitCount> m_userTones{};
    QLineEdit* m_tonePeriod = nullptr;
    QLineEdit* m_betweenSeq = nullptr;
    QComboBox* m_tolerance = nullptr;
    std::unique_ptr<CSettingBinder> m_binder;
};

}  // namespace k900
