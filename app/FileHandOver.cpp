#include "FileHandOver.h"

#include "SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace k900 {

namespace {

constexpr qint64 kMaxMessage = 16 * 1024;   // one path and its newline
const QByteArray kOpened = QByteArrayLiteral("opened\n");
const QByteArray kBusy = QByteArrayLiteral("busy\n");

}  // namespace

CFileHandOver::CFileHandOver(const QString& name, QObject* parent) : QObject(parent), m_path(SocketPath(name)) {}

QString CFileHandOver::SocketPath(const QString& name)
{
    QString path = CSingleInstance::LockPath(name);
    path.chop(int(qstrlen(".lock")));
    return path + QStringLiteral(".socket");
}

bool CFileHandOver::Listen()
{
    if (m_server) return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the holder of the lock listens, so a socket left here is stale.
    QLocalServer::removeServer(m_path);
    connect(m_server, &QLocalServer::newConnection, this, &CFileHandOver::OnConnection);
    if (!m_server->listen(m_path)) {
        qWarning("k900-programmer: files from a second start cannot be received: %s",
                 qPrintable(m_server->errorString()));
        return false;
    }
    return true;
}

void CFileHandOver::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessage) socket->abort();
                return;
            }
            const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(socket->readLine(kMaxMessage).trimmed()));
            // A Program or Alignment Window at work must not see its image replaced.
            const bool busy = QApplication::activeModalWidget() != nullptr;
            socket->write(busy ? kBusy : kOpened);
            socket->flush();
            socket->disconnectFromServer();
            if (busy || !QFileInfo(path).isAbsolute()) return;
            QTimer::singleShot(0, this, [this, path] { emit fileHanded(path); });
        });
    }
}

CFileHandOver::Reply CFileHandOver::Send(const QString& path, const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath(name));
    if (!socket.waitForConnected(timeoutMs)) return Reply::NoAnswer;
    // Percent-encoded: a newline in a file name cannot end the message early.
    socket.write(path.toUtf8().toPercentEncoding("/") + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return Reply::NoAnswer;
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(timeoutMs)) answer += socket.readAll();
    if (answer == kOpened) return Reply::Opened;
    if (answer == kBusy) return Reply::Busy;
    return Reply::NoAnswer;
}

}  // namespace k900
