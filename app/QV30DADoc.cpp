/*
 * Reads and writes the raw data file. ReadDataFile reads at most one image plus one byte, checks
 * the bytes with CheckImage, and returns either the bytes or the reason they were refused.
 * WriteDataFile goes through QSaveFile, so the old file is replaced only when the commit succeeds.
 * Both report failure in their result structs.
 */
#include "QV30DADoc.h"

#include "image/ImageCheck.h"
#include "image/RadioImage.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace k900 {

CQV30DADoc::ReadResult CQV30DADoc::ReadDataFile(const QString& path)
{
    ReadResult result;
    QFile file(path);
    // A file that cannot be opened leaves opened and ok false and reason empty.
    if (!file.open(QIODevice::ReadOnly)) return result;
    // Read one byte more than an image so that a longer file is recognised
    // without reading all of it.
    const QByteArray data = file.read(kImageSize + 1);
    if (file.error() != QFileDevice::NoError) return result;
    result.opened = true;

    // The size reported in the refusal: when more than an image was read from a file that can
    // seek, the whole file's size. For example, a 20000-byte file yields 9601 bytes read, but the
    // message names 20000.
    const std::size_t size = data.size() > kImageSize && !file.isSequential()
                                 ? static_cast<std::size_t>(file.size())
                                 : static_cast<std::size_t>(data.size());
    ImageCheck check = CheckImage(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                  static_cast<std::size_t>(data.size()));
    if (!check) {
        check.size = size;
        result.reason = QString::fromStdString(DescribeImageProblem(check));
        return result;
    }
    result.bytes.assign(data.begin(), data.end());
    result.ok = true;
    return result;
}

CQV30DADoc::WriteResult CQV30DADoc::WriteDataFile(const QString& path, const std::uint8_t* data, int size)
{
    WriteResult result;
    QSaveFile file(path);
    // Cleared so that errorCode reflects only this write. On any failed step, cancelWriting drops
    // the partial output and the previous file stays.
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) ok = file.write(reinterpret_cast<const char*>(data), size) == size;
    if (ok) ok = file.commit();
    if (!ok) {
        result.errorCode = errno;
        result.errorText = file.errorString();
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace k900
