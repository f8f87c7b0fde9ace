// A second start of the programmer with a file (a double-click in the file
// manager) hands the file to the programmer already running, over a local
// socket in the user's runtime folder that only the user can reach; each
// side also checks that the other runs as the same user.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QQueue>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace k900 {

class CFileHandOver : public QObject {
    Q_OBJECT
public:
    enum class Reply { Opened, Busy, NoAnswer };

    explicit CFileHandOver(const QString& name = QStringLiteral("QU30DB"), QObject* parent = nullptr);
    ~CFileHandOver() override;

    // The running programmer (it holds the single-instance lock): accept files.
    bool Listen();
    // A later start: hands an absolute path over and says what became of it.
    static Reply Send(const QString& path, const QString& name = QStringLiteral("QU30DB"), int timeoutMs = 10000);
    static QString SocketPath(const QString& name);

signals:
    // After the sender has its answer; never while a modal window is open,
    // and one file at a time: the next comes once the receiver returns.
    void fileHanded(const QString& path);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnConnection();
    void OnMessage(const QByteArray& line, int fd);
    void Deliver();

    QString m_path;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::shared_ptr<int> m_openPeers;
    QQueue<QString> m_queue;       // files received, not yet handed on
    bool m_delivering = false;     // fileHanded runs (its questions may be open)
    QBasicTimer m_retry;
};

}  // namespace k900
