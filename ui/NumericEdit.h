// An edit for a decimal number with a limited number of whole and decimal
// digits. When the whole digits are full, the next digit typed brings its
// decimal point with it. The edit knows its range and says whether the number
// it holds is a valid one.
#pragma once

#include <QLineEdit>

namespace k900 {

class CNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumericEdit(QWidget* parent = nullptr);

    // At most wholeDigits before and decimals after the point (0: no point).
    void SetDigits(int wholeDigits, int decimals);
    int WholeDigits() const { return m_whole; }
    int Decimals() const { return m_decimals; }
    void SetRange(double low, double high);
    double Low() const { return m_low; }
    double High() const { return m_high; }
    // Digits that may not be typed, such as "89" for octal codes.
    void SetRefusedDigits(const QString& digits);
    QString RefusedDigits() const { return m_refused; }

    // The number in the edit; false for an empty or malformed text.
    bool Value(double& value) const;
    // A number within the range.
    bool IsValid() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_whole = 3;
    int m_decimals = 0;
    double m_low = 0;
    double m_high = 999;
    QString m_refused;
};

}  // namespace k900
