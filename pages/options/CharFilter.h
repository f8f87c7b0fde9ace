// Keeps only the characters of an alphabet in a line edit, whether they are
// typed or pasted, shows letters in upper case and holds the text to a
// length. Characters beyond the length are dropped where they were inserted,
// so a paste fills the room that is left with its first valid characters.
#pragma once

#include <QValidator>

namespace k900 {

class CCharFilter : public QValidator {
    Q_OBJECT
public:
    // alphabet: the allowed characters in upper case; their lower-case forms
    // are taken and shown in upper case.
    CCharFilter(const QString& alphabet, int maxLength, QObject* parent);
    void SetAlphabet(const QString& alphabet, int maxLength);
    State validate(QString& input, int& pos) const override;

private:
    QString m_alphabet;
    int m_maxLength;
};

// The ID digits that have a DTMF code.
inline QString DtmfAlphabet() { return QStringLiteral("0123456789ABCD*#"); }
// The 5-tone digits (E repeats the previous tone).
inline QString FiveToneAlphabet() { return QStringLiteral("0123456789ABCDE"); }

}  // namespace k900
