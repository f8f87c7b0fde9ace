/*
 * Restricts a QLineEdit to a decimal number. A validator checks every edit against the digit
 * limits and the refused digits, SetDigits also caps the length, and keyPressEvent inserts the
 * point when the whole part is full. Value and IsValid read the text back and check it against the
 * range, which typing does not enforce.
 */
#include "NumericEdit.h"

#include <QKeyEvent>
#include <QValidator>

namespace k900 {

namespace {

// Accepts the texts the edit can hold: digits within the limits, one point.
class CNumericValidator : public QValidator {
public:
    explicit CNumericValidator(const CNumericEdit& edit) : QValidator(const_cast<CNumericEdit*>(&edit)), m_edit(edit) {}

    State validate(QString& input, int&) const override
    {
        int whole = 0;
        int decimals = 0;
        bool point = false;
        for (QChar c : input) {
            if (c == QLatin1Char('.')) {
                if (point || m_edit.Decimals() == 0) return Invalid;
                point = true;
            } else if (c.isDigit() && c.unicode() < 128 && !m_edit.RefusedDigits().contains(c)) {
                ++(point ? decimals : whole);
            } else {
                return Invalid;
            }
        }
        // Never Intermediate, so any edit breaking the limits is refused: with 3 whole digits and
        // 2 decimals "123.45" passes and "1234" does not.
        return whole <= m_edit.WholeDigits() && decimals <= m_edit.Decimals() ? Acceptable : Invalid;
    }

private:
    const CNumericEdit& m_edit;
};

}  // namespace

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new CNumericValidator(*this));
}

void CNumericEdit::SetDigits(int wholeDigits, int decimals)
{
    m_whole = wholeDigits < 1 ? 1 : wholeDigits;
    m_decimals = decimals < 0 ? 0 : decimals;
    // Whole digits, plus the point and decimals, e.g. 3 and 2 give 6.
    setMaxLength(m_whole + (m_decimals > 0 ? m_decimals + 1 : 0));
}

void CNumericEdit::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
}

void CNumericEdit::SetRefusedDigits(const QString& digits)
{
    m_refused = digits;
}

bool CNumericEdit::Value(double& value) const
{
    const QString t = text();
    if (t.isEmpty() || t == QLatin1String(".")) return false;
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

bool CNumericEdit::IsValid() const
{
    double v = 0;
    return Value(v) && v >= m_low && v <= m_high;
}

void CNumericEdit::keyPressEvent(QKeyEvent* event)
{
    // A digit after the last whole digit starts the decimals.
    const QString typed = event->text();
    const QString t = text();
    // E.g. with 3 whole digits, typing 4 at the end of "123" gives "123.4".
    if (m_decimals > 0 && typed.size() == 1 && typed[0].isDigit() && !hasSelectedText() &&
        cursorPosition() == t.size() && !t.contains(QLatin1Char('.')) && t.size() == m_whole) {
        insert(QStringLiteral(".") + typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace k900
