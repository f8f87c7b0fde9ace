/*
 * Runs a simulated radio on a pseudo-terminal: Start opens the master side, holds the slave open
 * in raw mode, makes a wake pipe, optionally links the port into VirtualPortDirectory(), then
 * starts Serve on its own thread. Serve reads the program's bytes from the master, passes them to
 * the responder and queues what it emits as timed bytes, which it writes once they are due. The
 * responder is shared with Memory and SetFaults under m_memoryMutex. Stop wakes and joins the
 * thread, removes the link and closes every descriptor.
 */
#include "VirtualRadio.h"

#include "link/PortList.h"
#include "link/PrivateFolder.h"

#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace k900 {

namespace {

using Clock = std::chrono::steady_clock;
// 10 bits a byte at 19200 baud.
constexpr auto kByteTime = std::chrono::nanoseconds(1'000'000'000LL * 10 / 19200);
// Bytes of one frame follow each other closely; after this long a frame in
// hand has broken off.
constexpr auto kFrameGap = std::chrono::milliseconds(100);

// One byte waiting to be written to the master; only bytes with answer set count toward
// AnswerBytes.
struct Outgoing {
    Clock::time_point due;
    std::uint8_t byte;
    bool answer;
};

}  // namespace

CVirtualRadio::CVirtualRadio() = default;

CVirtualRadio::~CVirtualRadio()
{
    Stop();
}

bool CVirtualRadio::Start(int& error)
{
    error = 0;
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Each failure path calls Stop, which closes whatever was already opened; no thread is running
    // yet, so nothing is joined.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        error = errno;
        Stop();
        return false;
    }
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        error = errno;
        Stop();
        return false;
    }
    m_portPath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    termios tio{};
    // The slave is opened and made raw so the pseudo-terminal does no echo or line editing of the
    // binary frames.
    if (m_slave < 0 || ::tcgetattr(m_slave, &tio) != 0) {
        error = errno;
        Stop();
        return false;
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = errno;
        Stop();
        return false;
    }
    m_wakeRead = pipeFds[0];
    m_wakeWrite = pipeFds[1];

    if (!linkName.empty()) {
        namespace fs = std::filesystem;
        const fs::path dir = VirtualPortDirectory();
        m_linkProblem = MakePrivateFolder(dir.string());
        if (m_linkProblem.empty()) {
            std::error_code ec;
            fs::path link = dir / linkName;
            // A link left by a radio that ended without cleaning up is
            // replaced; one of a radio still running is not.
            if (fs::is_symlink(link, ec) && !fs::exists(link, ec)) fs::remove(link, ec);
            // A name still taken, by a running radio or any other file, gets the process id
            // appended, so "radio" becomes "radio-4242".
            if (fs::is_symlink(link, ec) || fs::exists(link, ec))
                link = dir / (linkName + "-" + std::to_string(::getpid()));
            fs::create_symlink(m_portPath, link, ec);
            if (!ec) m_linkPath = link.string();
            else m_linkProblem = link.string() + ": " + ec.message();
        }
    }

    // Set before the thread starts, or Serve's loop would end at once.
    m_running = true;
    m_thread = std::thread(&CVirtualRadio::Serve, this);
    return true;
}

void CVirtualRadio::Stop()
{
    m_running = false;
    if (m_wakeWrite >= 0) {
        const char b = 1;
        // One byte on the pipe wakes Serve's ppoll, which breaks on it, so Stop need not wait out
        // the poll timeout.
        [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &b, 1);
    }
    if (m_thread.joinable()) m_thread.join();
    if (!m_linkPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_linkPath, ec);
        m_linkPath.clear();
    }
    // Each descriptor is reset to -1, so a later Stop, such as the destructor's after a failed
    // Start, closes nothing twice.
    for (int* fd : {&m_slave, &m_master, &m_wakeRead, &m_wakeWrite}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::array<std::uint8_t, CRadioResponder::kMemorySize> CVirtualRadio::Memory()
{
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    return responder.memory;
}

void CVirtualRadio::SetFaults(const CRadioResponder::Faults& faults)
{
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    responder.faults = faults;
}

void CVirtualRadio::Serve()
{
    std::deque<Outgoing> out;
    Clock::time_point lineFree = Clock::now();   // when the line can take the next byte
    Clock::time_point lastInput = Clock::now();
    std::uint8_t buffer[4096];
    // With pace, each byte is due one byte time (about 0.52 ms) after the line frees, never before
    // now plus the delay; three bytes emitted with delay 0 on an idle line are due 0.52, 1.04 and
    // 1.56 ms from now.
    auto emit = [&](const std::uint8_t* bytes, int count, int delayMs, bool answer) {
        auto at = Clock::now() + std::chrono::milliseconds(delayMs);
        for (int i = 0; i < count; ++i) {
            if (pace) {
                if (lineFree < at) lineFree = at;
                lineFree += kByteTime;
                at = lineFree;
            }
            out.push_back({at, bytes[i], answer});
        }
    };

    while (m_running.load()) {
        // Send what is due.
        const auto now = Clock::now();
        std::vector<Outgoing> due;
        // At most 512 due bytes go into one write.
        while (!out.empty() && out.front().due <= now && due.size() < 512) {
            due.push_back(out.front());
            out.pop_front();
        }
        if (!due.empty()) {
            std::vector<std::uint8_t> chunk;
            for (const Outgoing& o : due) chunk.push_back(o.byte);
            const ssize_t w = ::write(m_master, chunk.data(), chunk.size());
            const std::size_t written = w > 0 ? static_cast<std::size_t>(w) : 0;
            // Only bytes the write accepted are counted.
            for (std::size_t i = 0; i < written; ++i) m_answerBytes += due[i].answer;
            // The port is not read: keep what did not go, in order.
            for (std::size_t i = due.size(); i > written; --i) out.push_front(due[i - 1]);
            if (written == 0) {
                pollfd wait{m_master, POLLOUT, 0};
                ::poll(&wait, 1, 20);
            }
            // Due bytes are sent before any new input is read.
            continue;
        }

        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        timespec timeout{0, 50'000'000};
        if (!out.empty()) {
            // The poll waits until the front byte is due, or zero when it is overdue; with nothing
            // queued, 50 ms, so m_running is checked again.
            const auto wait = std::max(out.front().due - Clock::now(), Clock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        }
        if (::ppoll(fds, 2, &timeout, nullptr) <= 0) continue;
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        const ssize_t r = ::read(m_master, buffer, sizeof buffer);
        if (r <= 0) continue;
        m_fromProgram += static_cast<std::uint64_t>(r);
        std::lock_guard<std::mutex> lock(m_memoryMutex);
        // More than 100 ms since the previous input drops the partly received frame before the new
        // bytes are fed.
        if (Clock::now() - lastInput > kFrameGap) responder.BreakOff();
        lastInput = Clock::now();
        responder.Feed(buffer, static_cast<int>(r), emit);
    }
}

}  // namespace k900
