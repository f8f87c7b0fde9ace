#include "FileHandOver.h"

#include "SingleInstance.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace k900 {

namespace {

constexpr qsizetype kMaxMessage = 16 * 1024;   // one path and its newline
constexpr qsizetype kMaxAnswer = 64;
constexpr int kIdleMs = 3000;                  // a sender says its line at once; one that does not is let go
constexpr int kMaxPeers = 16;                  // senders served at a time; more are turned away
constexpr int kRetryAcceptMs = 100;            // out of descriptors: try again later
constexpr int kRetryDeliverMs = 250;           // a modal window is open: look again later
const QByteArray kOpened = QByteArrayLiteral("opened\n");
const QByteArray kBusy = QByteArrayLiteral("busy\n");

bool FillAddress(const QByteArray& path, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// The other end runs as this user. Checked on both sides: a socket in a
// folder someone else could reach must neither hand our file names to
// another user nor take file names from one.
bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

int NewSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Bound in a fresh folder only the user can enter, narrowed to 0600 there and
// then moved into place: no other user can reach it at any moment, and a
// socket left by an earlier run is replaced in one step.
int ListenPrivately(const QByteArray& path)
{
    sockaddr_un address;
    if (!FillAddress(path, &address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    QByteArray dir = path.left(path.lastIndexOf('/') + 1) + ".k900-XXXXXX";
    if (!::mkdtemp(dir.data())) return -1;
    const QByteArray temp = dir + "/s";   // shorter than the final path
    FillAddress(temp, &address);
    const int fd = NewSocket();
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                    && ::chmod(temp.constData(), 0600) == 0 && ::listen(fd, SOMAXCONN) == 0
                    && ::rename(temp.constData(), path.constData()) == 0;
    const int error = errno;
    if (!ok) ::unlink(temp.constData());
    ::rmdir(dir.constData());
    if (ok) return fd;
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
}

// One accepted connection: gathers a line without ever waiting for it.
class CHandOverPeer : public QObject {
public:
    using Handler = std::function<void(const QByteArray& line, int fd)>;

    CHandOverPeer(int fd, Handler handler, std::shared_ptr<int> open, QObject* parent)
        : QObject(parent), m_fd(fd), m_handler(std::move(handler)), m_open(std::move(open)),
          m_notifier(new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this))
    {
        ++*m_open;
        connect(m_notifier, &QSocketNotifier::activated, this, &CHandOverPeer::OnReadable);
        QTimer::singleShot(kIdleMs, this, &CHandOverPeer::Drop);
    }
    ~CHandOverPeer() override { Close(); }

private:
    void OnReadable()
    {
        char chunk[4096];
        for (;;) {
            const qsizetype room = std::min<qsizetype>(qsizetype(sizeof chunk), kMaxMessage - m_buffer.size());
            const ssize_t n = ::recv(m_fd, chunk, std::size_t(room), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return Drop();   // closed before its line was complete, or broken
            m_buffer.append(chunk, n);
            const qsizetype end = m_buffer.indexOf('\n');
            if (end >= 0) {
                m_handler(m_buffer.left(end), m_fd);
                return Drop();
            }
            if (m_buffer.size() >= kMaxMessage) return Drop();
        }
    }

    void Drop()
    {
        Close();
        deleteLater();
    }

    void Close()
    {
        if (m_fd < 0) return;
        m_notifier->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
        --*m_open;
    }

    int m_fd;
    Handler m_handler;
    std::shared_ptr<int> m_open;   // the peers with an open descriptor
    QSocketNotifier* m_notifier;
    QByteArray m_buffer;
};

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the socket to be ready; false on timeout or error.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int n = ::poll(&entry, 1, RemainingMs(deadline));
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && (entry.revents & (events | POLLHUP)) != 0;
    }
}

bool ConnectBy(int fd, const sockaddr_un& address, Clock::time_point deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EAGAIN) {   // the listener's queue is full: it may still take us
            if (RemainingMs(deadline) == 0) return false;
            ::poll(nullptr, 0, std::min(10, RemainingMs(deadline)));
            continue;
        }
        if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, deadline)) return false;
        int error = 0;
        socklen_t size = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
}

bool WriteAll(int fd, const QByteArray& data, Clock::time_point deadline)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done, std::size_t(data.size() - done), MSG_NOSIGNAL);
        if (n > 0) done += n;
        else if (n < 0 && errno == EINTR) continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else return false;
    }
    return true;
}

QByteArray ReadAnswer(int fd, Clock::time_point deadline)
{
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < kMaxAnswer) {
        char chunk[kMaxAnswer];
        const ssize_t n = ::recv(fd, chunk, std::size_t(kMaxAnswer - answer.size()), 0);
        if (n > 0) answer.append(chunk, n);
        else if (n == 0) break;
        else if (errno == EINTR) continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        else if (!WaitFor(fd, POLLIN, deadline)) break;
    }
    return answer;
}

}  // namespace

CFileHandOver::CFileHandOver(const QString& name, QObject* parent)
    : QObject(parent), m_path(SocketPath(name)), m_openPeers(std::make_shared<int>(0))
{
}

CFileHandOver::~CFileHandOver()
{
    if (m_fd < 0) return;
    delete m_notifier;
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
}

QString CFileHandOver::SocketPath(const QString& name)
{
    QString path = CSingleInstance::LockPath(name);
    if (path.isEmpty()) return path;
    path.chop(int(qstrlen(".lock")));
    return path + QStringLiteral(".socket");
}

bool CFileHandOver::Listen()
{
    if (m_fd >= 0) return true;
    if (m_path.isEmpty()) {
        QString problem;
        CSingleInstance::RuntimeFolder(&problem);
        qWarning("k900-programmer: files from a second start cannot be received: %s", qPrintable(problem));
        return false;
    }
    // Only the holder of the lock listens, so a socket found there is stale.
    m_fd = ListenPrivately(QFile::encodeName(m_path));
    if (m_fd < 0) {
        qWarning("k900-programmer: files from a second start cannot be received: %s: %s",
                 qPrintable(m_path), std::strerror(errno));
        return false;
    }
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CFileHandOver::OnConnection);
    return true;
}

void CFileHandOver::OnConnection()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            if (!PeerIsThisUser(fd) || *m_openPeers >= kMaxPeers) {
                ::close(fd);
                continue;
            }
            new CHandOverPeer(fd, [this](const QByteArray& line, int peer) { OnMessage(line, peer); }, m_openPeers,
                              this);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of descriptors or memory: the waiting sender stays queued, and
        // the notifier would fire at once again.
        m_notifier->setEnabled(false);
        QTimer::singleShot(kRetryAcceptMs, m_notifier, [notifier = m_notifier] { notifier->setEnabled(true); });
        return;
    }
}

void CFileHandOver::OnMessage(const QByteArray& line, int fd)
{
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line.trimmed()));
    // A Program or Alignment Window at work must not see its image replaced.
    // The question about an earlier hand-over is no such window: the file
    // waits its turn behind it.
    const bool busy = QApplication::activeModalWidget() != nullptr && !m_delivering;
    // A few bytes into an empty socket buffer: the send does not wait. A
    // sender gone already is no matter.
    const QByteArray& answer = busy ? kBusy : kOpened;
    while (::send(fd, answer.constData(), std::size_t(answer.size()), MSG_NOSIGNAL) < 0 && errno == EINTR) {}
    if (busy || !QFileInfo(path).isAbsolute()) return;
    m_queue.enqueue(path);
    QTimer::singleShot(0, this, &CFileHandOver::Deliver);
}

// One file at a time, each after the last one's questions are answered, and
// only while no modal window is open: two files handed over together never
// stack two "Save changes?" boxes over one configuration.
void CFileHandOver::Deliver()
{
    if (m_delivering || m_queue.isEmpty()) return;
    if (QApplication::activeModalWidget()) {
        if (!m_retry.isActive()) m_retry.start(kRetryDeliverMs, this);
        return;
    }
    m_delivering = true;
    emit fileHanded(m_queue.dequeue());
    m_delivering = false;
    if (!m_queue.isEmpty()) QTimer::singleShot(0, this, &CFileHandOver::Deliver);
}

void CFileHandOver::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_retry.timerId()) return QObject::timerEvent(event);
    m_retry.stop();
    Deliver();
}

CFileHandOver::Reply CFileHandOver::Send(const QString& path, const QString& name, int timeoutMs)
{
    sockaddr_un address;
    if (!FillAddress(QFile::encodeName(SocketPath(name)), &address)) return Reply::NoAnswer;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const int fd = NewSocket();
    if (fd < 0) return Reply::NoAnswer;
    QByteArray answer;
    // Percent-encoded: a newline in a file name cannot end the message early.
    if (ConnectBy(fd, address, deadline) && PeerIsThisUser(fd) &&
        WriteAll(fd, path.toUtf8().toPercentEncoding("/") + '\n', deadline))
        answer = ReadAnswer(fd, deadline);
    ::close(fd);
    if (answer == kOpened) return Reply::Opened;
    if (answer == kBusy) return Reply::Busy;
    return Reply::NoAnswer;
}

}  // namespace k900
