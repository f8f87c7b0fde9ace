/*
 * Rewrites the line edit's text instead of rejecting it: only upper-cased alphabet characters
 * stay, any overflow is cut just before the cursor, and validate always returns Acceptable.
 */
#include "CharFilter.h"

#include <algorithm>

namespace k900 {

CCharFilter::CCharFilter(const QString& alphabet, int maxLength, QObject* parent)
    : QValidator(parent), m_alphabet(alphabet), m_maxLength(maxLength)
{
}

void CCharFilter::SetAlphabet(const QString& alphabet, int maxLength)
{
    m_alphabet = alphabet;
    m_maxLength = maxLength;
}

QValidator::State CCharFilter::validate(QString& input, int& pos) const
{
    QString kept;
    int cursor = pos;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i].toUpper();
        if (m_alphabet.contains(c)) kept += c;
        else if (i < pos) --cursor;
    }
    // Digits, limit 4, "12a345", cursor 6: the dropped "A" moves the cursor to 5, kept "12345" has
    // excess 1, so the "5" at 4 goes and the cursor lands on 4.
    const int excess = static_cast<int>(kept.size()) - m_maxLength;
    if (excess > 0) {
        const int from = std::max(0, cursor - excess);
        kept.remove(from, excess);
        cursor = from;
    }
    input = kept;
    pos = cursor;
    return Acceptable;
}

}  // namespace k900
