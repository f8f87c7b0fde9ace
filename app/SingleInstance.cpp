#include "SingleInstance.h"

#include "link/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k900 {

CSingleInstance::CSingleInstance(const QString& name) : path_(LockPath(name)) {}

CSingleInstance::~CSingleInstance()
{
    if (fd_ >= 0) ::close(fd_);
}

QString CSingleInstance::RuntimeFolder(QString* problem)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/')) {
        bool exists = false;
        if (CheckPrivateFolder(runtime.toStdString(), &exists).empty() && exists) return QFile::decodeName(runtime);
    }
    // No usable runtime folder (su, ssh without a login session, cron): one
    // of our own, with a name a second start finds again.
    const QString folder = QDir::tempPath() + QStringLiteral("/k900-programmer-%1").arg(::geteuid());
    const std::string refusal = MakePrivateFolder(QFile::encodeName(folder).toStdString());
    if (refusal.empty()) return folder;
    if (problem) *problem = QString::fromStdString(refusal);
    return {};
}

QString CSingleInstance::LockPath(const QString& name)
{
    const QString dir = RuntimeFolder();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/k900-programmer-%1-%2.lock").arg(name).arg(::geteuid());
}

bool CSingleInstance::TryAcquire()
{
    if (fd_ >= 0) return true;
    if (path_.isEmpty()) {
        QString problem;
        RuntimeFolder(&problem);
        qWarning("k900-programmer: another start of the program is not kept out: %s", qPrintable(problem));
        return true;   // no safe place for a lock: do not stand in the user's way
    }
    const QByteArray native = QFile::encodeName(path_);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        // Someone else's file (or a link) in our folder decides nothing.
        qWarning("k900-programmer: the lock %s is not the user's own file: another start of the program is not "
                 "kept out", native.constData());
        if (fd >= 0) ::close(fd);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace k900
