/*
 * Opens a terminal device as the radio port, locks it against other openers, makes it raw at the
 * requested speed and starts a receive thread. The thread polls the port and a wake pipe together;
 * each wake-up drains the available bytes through Deliver, then calls NotifyReceived. Open calls
 * Close first, so reopening ends the old thread before a new one starts.
 */
#include "SerialLink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace k900 {

namespace {

constexpr int kReadChunk = 2048;

speed_t BaudConstant(int baud)
{
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // B0 doubles as the refusal: Open fails with EINVAL for any speed not listed.
    default: return B0;
    }
}

}  // namespace

struct CSerialLink::Device {
    int fd = -1;
    int wakeRead = -1;    // a pipe that releases the thread's wait
    int wakeWrite = -1;
};

CSerialLink::CSerialLink() : m_device(std::make_unique<Device>()) {}

CSerialLink::~CSerialLink()
{
    Close();
}

bool CSerialLink::IsOpen() const
{
    return m_device->fd >= 0;
}

bool CSerialLink::Open(const std::string& portName, int baud, std::uint16_t notifyId)
{
    Close();
    m_running = 0;
    m_notifyId = notifyId;
    m_portName = portName;
    m_lastError = 0;
    // Each failure records the error and closes whatever descriptors are open so far, leaving the
    // link closed.
    auto fail = [this](int error) {
        m_lastError = error;
        CloseDescriptors();
        return false;
    };

    const speed_t speed = BaudConstant(baud);
    if (speed == B0) return fail(EINVAL);
    if (portName.empty()) return fail(ENOENT);

    m_device->fd = ::open(portName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_device->fd < 0) return fail(errno);
    // A lock already held elsewhere comes back as EWOULDBLOCK and is reported as EBUSY.
    if (::flock(m_device->fd, LOCK_EX | LOCK_NB) != 0) return fail(errno == EWOULDBLOCK ? EBUSY : errno);
    // ENOTTY is tolerated, so a device without exclusive mode still opens.
    if (::ioctl(m_device->fd, TIOCEXCL) != 0 && errno != ENOTTY) return fail(errno);

    termios tio{};
    if (::tcgetattr(m_device->fd, &tio) != 0) return fail(errno);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VSTART] = 17;
    tio.c_cc[VSTOP] = 19;
    // With VMIN and VTIME both zero, a read returns at once with whatever is buffered, even
    // nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return fail(errno);
    if (::tcsetattr(m_device->fd, TCSANOW, &tio) != 0) return fail(errno);
    ::tcflush(m_device->fd, TCIOFLUSH);
    const int rts = TIOCM_RTS;
    ::ioctl(m_device->fd, TIOCMBIS, &rts);   // a pseudo-terminal answers ENOTTY: no RTS line there

    int pipeFds[2];
    // The read end joins the thread's poll; Close writes one byte to the other end to release it.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return fail(errno);
    m_device->wakeRead = pipeFds[0];
    m_device->wakeWrite = pipeFds[1];

    m_running = 1;
    try {
        m_thread = std::thread(&CSerialLink::ReceiveLoop, this);
    } catch (...) {
        m_running = 0;
        return fail(EAGAIN);
    }
    return true;
}

int CSerialLink::Write(const std::uint8_t* buffer, int count)
{
    if (m_device->fd < 0 || count <= 0) return 0;
    int written = 0;
    // 1 ms per byte at 19200 baud, and a little for the driver.
    const int timeoutMs = count + 100;
    while (written < count) {
        const ssize_t n = ::write(m_device->fd, buffer + written, static_cast<std::size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{m_device->fd, POLLOUT, 0};
            if (::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLOUT)) continue;
        }
        break;   // the session's time-out recovers
    }
    return written;
}

int CSerialLink::ReadAvailable(std::uint8_t* buffer, int capacity)
{
    if (m_device->fd < 0 || capacity <= 0) return 0;
    int waiting = 0;
    // If FIONREAD fails, the read is tried anyway; the non-blocking descriptor returns at once.
    if (::ioctl(m_device->fd, FIONREAD, &waiting) == 0 && waiting == 0) return 0;
    const ssize_t n = ::read(m_device->fd, buffer, static_cast<std::size_t>(capacity));
    return n > 0 ? static_cast<int>(n) : 0;
}

void CSerialLink::ReceiveLoop()
{
    std::uint8_t chunk[kReadChunk];
    while (m_running.load()) {
        pollfd fds[2] = {{m_device->fd, POLLIN, 0}, {m_device->wakeRead, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the wake pipe, or a cleared flag, ends the loop before reading more.
        if (fds[1].revents || !m_running.load()) break;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // The other end went away (an adapter pulled, a virtual radio
            // ended): do not spin; the session's time-out reports it.
            pollfd wake{m_device->wakeRead, POLLIN, 0};
            ::poll(&wake, 1, 50);
            continue;
        }
        // Drains until the port is empty; NotifyReceived then runs once, even if nothing was read.
        for (;;) {
            const int n = ReadAvailable(chunk, kReadChunk);
            if (n <= 0) break;
            Deliver(chunk, n);
        }
        NotifyReceived();
    }
}

void CSerialLink::Close()
{
    // The flag is cleared before the wake byte is written, so the woken thread finds it cleared
    // and leaves.
    m_running = 0;
    if (m_device->wakeWrite >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_device->wakeWrite, &b, 1);
    }
    // Joining first keeps the thread from polling descriptors while they are closed.
    if (m_thread.joinable()) m_thread.join();
    CloseDescriptors();
}

void CSerialLink::CloseDescriptors()
{
    if (m_device->fd >= 0) {
        // Input is purged; output drains, so that the end frame reaches the radio.
        ::tcflush(m_device->fd, TCIFLUSH);
        ::ioctl(m_device->fd, TIOCNXCL);
        ::flock(m_device->fd, LOCK_UN);
        ::close(m_device->fd);
        m_device->fd = -1;
    }
    if (m_device->wakeRead >= 0) ::close(m_device->wakeRead);
    if (m_device->wakeWrite >= 0) ::close(m_device->wakeWrite);
    // Reset to -1, so a second Close, as from the destructor, does nothing.
    m_device->wakeRead = m_device->wakeWrite = -1;
}

}  // namespace k900
