// The image's text fields (names, labels) hold one character a byte, so they
// pass to and from the widgets as Latin-1: every byte a radio or a file holds
// comes back unchanged, and a typed character outside Latin-1 becomes '?'.
#pragma once

#include <QString>

#include <string>

namespace k900 {

inline QString FromImageText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToImageText(const QString& text)
{
    return text.toLatin1().toStdString();
}

}  // namespace k900
