// Keeps one programmer running per user. The lock belongs to the running
// process and is released by the system when it ends, also after a crash.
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
    bool TryAcquire();
    static QString LockPath(const QString& name);

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace k900
