/*
 * Reads and writes per-user settings in the platform's native store, opening a fresh QSettings for
 * each call and building keys as section/entry. It also finds the store address, from the
 * environment first, and the login and host names, with fallbacks when none is found.
 */
#include "Profile.h"

#include <QSysInfo>

#include <cstdlib>

namespace k900 {

std::unique_ptr<QSettings> OpenProfile()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Programmer for KORVA K900 Series"),
                                       QStringLiteral("QV30DA"));
}

int ProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    bool ok = false;
    // A missing entry or one that is not an integer gives the default.
    const int value = OpenProfile()->value(section + QLatin1Char('/') + entry).toInt(&ok);
    return ok ? value : defaultValue;
}

QString ProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    return OpenProfile()->value(section + QLatin1Char('/') + entry, defaultValue).toString();
}

void WriteProfileInt(const QString& section, const QString& entry, int value)
{
    OpenProfile()->setValue(section + QLatin1Char('/') + entry, value);
}

void WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    OpenProfile()->setValue(section + QLatin1Char('/') + entry, value);
}

QString StoreAddress()
{
    QString address = qEnvironmentVariable("K900_STORE");
    if (address.isEmpty()) address = OpenProfile()->value(QStringLiteral("Store/Address")).toString();
    // The environment overrides the profile, and "local" is returned as an empty string.
    return address == QLatin1String("local") ? QString() : address;
}

// The environment's name for the login only labels a record.
std::string LoginName()
{
    // The first of these variables that is set and not empty wins.
    for (const char* name : {"USER", "LOGNAME", "USERNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "unknown";
}

std::string BenchName()
{
    const std::string name = QSysInfo::machineHostName().toStdString();
    return name.empty() ? "bench" : name;
}

}  // namespace k900
