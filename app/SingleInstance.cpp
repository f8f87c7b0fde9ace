#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace k900 {

CSingleInstance::CSingleInstance(const QString& name) : path_(LockPath(name)) {}

CSingleInstance::~CSingleInstance()
{
    if (fd_ >= 0) ::close(fd_);
}

QString CSingleInstance::LockPath(const QString& name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/k900-programmer-%1-%2.lock").arg(name).arg(::getuid());
}

bool CSingleInstance::TryAcquire()
{
    if (fd_ >= 0) return true;
    const QByteArray native = QFile::encodeName(path_);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no place for a lock: do not stand in the user's way
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace k900
