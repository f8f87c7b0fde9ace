// Keeps one programmer running per user. The lock belongs to the running
// process and is released by the system when it ends, also after a crash.
// The lock (and the hand-over socket beside it) live in a folder of the
// user's alone: $XDG_RUNTIME_DIR when it is one, else a folder made for it
// in the temporary folder; never in a place another user could have
// prepared.
#pragma once

#include <QString>

namespace k900 {

class CSingleInstance {
public:
    explicit CSingleInstance(const QString& name = QStringLiteral("QU30DB"));
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when no other process holds the lock; this one then holds it.
    // Also true when there is no safe place for a lock (said on stderr):
    // the program then runs without keeping others out.
    bool TryAcquire();

    // The folder of the lock and the socket, made when needed; empty when
    // there is none that is the user's alone, with why in problem.
    static QString RuntimeFolder(QString* problem = nullptr);
    // The lock's path; empty without a runtime folder.
    static QString LockPath(const QString& name);

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace k900
