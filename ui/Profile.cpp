#include "Profile.h"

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
    return address == QLatin1String("local") ? QString() : address;
}

}  // namespace k900
