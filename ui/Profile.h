// The program's profile: the chosen COM port, the recent files and the page
// defaults a dealer may set, under the key "Programmer for KORVA K900 Series".
#pragma once

#include <QSettings>

#include <memory>

namespace k900 {

std::unique_ptr<QSettings> OpenProfile();

int ProfileInt(const QString& section, const QString& entry, int defaultValue);
void WriteProfileInt(const QString& section, const QString& entry, int value);
QString ProfileString(const QString& section, const QString& entry, const QString& defaultValue);
void WriteProfileString(const QString& section, const QString& entry, const QString& value);

}  // namespace k900
