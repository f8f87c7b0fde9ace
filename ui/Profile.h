// The program's profile: the chosen COM port, the recent files and the page
// defaults a dealer may set, under the key "Programmer for KORVA K900 Series".
#pragma once

#include <QSettings>

#include <memory>
#include <string>

namespace k900 {

std::unique_ptr<QSettings> OpenProfile();

int ProfileInt(const QString& section, const QString& entry, int defaultValue);
void WriteProfileInt(const QString& section, const QString& entry, int value);
QString ProfileString(const QString& section, const QString& entry, const QString& defaultValue);
void WriteProfileString(const QString& section, const QString& entry, const QString& value);

// The workshop store the program and k900 record in when no --store is
// given: K900_STORE, else Store/Address in the profile. Empty (or "local"
// in either) for the local files.
QString StoreAddress();

// What a session's record in the store names: the login of the user running
// it (USER, LOGNAME, USERNAME; "unknown") and this machine, the bench.
std::string LoginName();
std::string BenchName();

}  // namespace k900
