// The data file: the 9600 image bytes, raw. Reading checks that the bytes can
// be a configuration; writing never destroys the previous file.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace k900 {

class CQV30DADoc {
public:
    struct ReadResult {
        bool ok = false;
        bool opened = false;             // false: the file could not be opened or read
        std::vector<std::uint8_t> bytes; // the 9600 bytes when ok
        QString reason;                  // why the content was refused
    };
    static ReadResult ReadDataFile(const QString& path);

    struct WriteResult {
        bool ok = false;
        int errorCode = 0;               // the system's error number
        QString errorText;
    };
    // Writes the file completely beside the old one, then replaces it.
    static WriteResult WriteDataFile(const QString& path, const std::uint8_t* data, int size);

    static QString FileFilter() { return QStringLiteral("K900 Series Data File (*.qvd)"); }
    static QString DefaultSuffix() { return QStringLiteral("qvd"); }
};

}  // namespace k900
