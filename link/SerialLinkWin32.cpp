#include "SerialLink.h"

#include "WideText.h"

#include <algorithm>

namespace k900 {

namespace {

constexpr DWORD kReadChunk = 2048;
// A read that waits this long for the first byte of a quiet line ends empty
// and is asked again.
constexpr DWORD kReadWaitMs = 100;

// "COM5" or "com5" is the device \\.\COM5 (COM10 and up have no other
// name); a name that starts with \\ is taken as it is.
std::wstring DeviceName(const std::string& portName)
{
    const std::wstring wide = WideFromUtf8(portName);
    return wide.rfind(L"\\\\", 0) == 0 ? wide : L"\\\\.\\" + wide;
}

// A handle that is no COM port opens, but has no line settings.
constexpr int kNotASerialPort = ERROR_NOT_SUPPORTED;

enum class ReadEnd { Done, Stopped, Failed };

// One overlapped read of up to `count` bytes into `buffer`, waited for on
// `done` (and on `stop`, when given, which cancels it). A read that ends
// empty at its time-out is Done with nothing: Windows completes it with no
// bytes, Wine fails it with ERROR_TIMEOUT.
ReadEnd ReadPort(HANDLE port, HANDLE done, HANDLE stop, std::uint8_t* buffer, DWORD count, DWORD& got)
{
    got = 0;
    // ReadFile resets the event as the read begins.
    OVERLAPPED overlapped{};
    overlapped.hEvent = done;
    bool ok = ::ReadFile(port, buffer, count, &got, &overlapped) != 0;
    if (!ok && ::GetLastError() == ERROR_IO_PENDING) {
        HANDLE waits[2] = {done, stop};
        if (::WaitForMultipleObjects(stop ? 2 : 1, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
            ::CancelIoEx(port, &overlapped);
            ::GetOverlappedResult(port, &overlapped, &got, TRUE);
            return ReadEnd::Stopped;
        }
        ok = ::GetOverlappedResult(port, &overlapped, &got, FALSE) != 0;
    }
    if (ok) return ReadEnd::Done;
    got = 0;
    return ::GetLastError() == ERROR_TIMEOUT ? ReadEnd::Done : ReadEnd::Failed;
}

}  // namespace

struct CSerialLink::Device {
    HANDLE port = INVALID_HANDLE_VALUE;
    HANDLE stop = nullptr;          // set: the receive thread ends
    HANDLE readDone = nullptr;      // the receive thread's read completed
    HANDLE writeDone = nullptr;     // a write completed
    // A read of the first byte: it, or nothing after kReadWaitMs.
    COMMTIMEOUTS waiting{};
    // A read of what the port holds, at once (MAXDWORD, 0, 0).
    COMMTIMEOUTS draining{};
};

CSerialLink::CSerialLink() : m_device(std::make_unique<Device>()) {}

CSerialLink::~CSerialLink()
{
    Close();
}

bool CSerialLink::IsOpen() const
{
    return m_device->port != INVALID_HANDLE_VALUE;
}

bool CSerialLink::Open(const std::string& portName, int baud, std::uint16_t notifyId)
{
    Close();
    m_running = 0;
    m_notifyId = notifyId;
    m_portName = portName;
    m_lastError = 0;
    auto fail = [this](DWORD error) {
        m_lastError = static_cast<int>(error);
        CloseDescriptors();
        return false;
    };

    if (baud != 9600 && baud != 19200 && baud != 38400 && baud != 57600 && baud != 115200)
        return fail(ERROR_INVALID_PARAMETER);
    if (portName.empty()) return fail(ERROR_FILE_NOT_FOUND);

    // No sharing: a COM port is one program's at a time.
    m_device->port = ::CreateFileW(DeviceName(portName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (m_device->port == INVALID_HANDLE_VALUE) return fail(::GetLastError());

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(m_device->port, &dcb)) return fail(kNotASerialPort);
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;   // RTS on, as the cable expects
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
    if (!::SetCommState(m_device->port, &dcb)) return fail(::GetLastError());
    // The receive thread switches between these two (see ReceiveLoop); no
    // write time-out, as before: Write bounds its own wait.
    m_device->waiting.ReadTotalTimeoutConstant = kReadWaitMs;
    m_device->draining.ReadIntervalTimeout = MAXDWORD;
    if (!::SetCommTimeouts(m_device->port, &m_device->waiting)) return fail(::GetLastError());
    ::PurgeComm(m_device->port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);

    m_device->stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_device->readDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_device->writeDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_device->stop || !m_device->readDone || !m_device->writeDone) return fail(::GetLastError());

    m_running = 1;
    try {
        m_thread = std::thread(&CSerialLink::ReceiveLoop, this);
    } catch (...) {
        m_running = 0;
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    return true;
}

int CSerialLink::Write(const std::uint8_t* buffer, int count)
{
    if (!IsOpen() || count <= 0) return 0;
    // 1 ms per byte at 19200 baud, and a little for the driver.
    const DWORD timeoutMs = static_cast<DWORD>(count) + 100;
    OVERLAPPED overlapped{};
    overlapped.hEvent = m_device->writeDone;   // reset by WriteFile as it begins
    DWORD written = 0;
    if (::WriteFile(m_device->port, buffer, static_cast<DWORD>(count), &written, &overlapped))
        return static_cast<int>(written);
    if (::GetLastError() != ERROR_IO_PENDING) return 0;   // the session's time-out recovers
    if (::WaitForSingleObject(m_device->writeDone, timeoutMs) != WAIT_OBJECT_0) ::CancelIoEx(m_device->port, &overlapped);
    if (!::GetOverlappedResult(m_device->port, &overlapped, &written, TRUE)) return static_cast<int>(written);
    return static_cast<int>(written);
}

int CSerialLink::ReadAvailable(std::uint8_t* buffer, int capacity)
{
    if (!IsOpen() || capacity <= 0) return 0;
    COMSTAT status{};
    DWORD errors = 0;
    if (!::ClearCommError(m_device->port, &errors, &status) || status.cbInQue == 0) return 0;
    HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!done) return 0;
    // No more than the driver holds: the read completes at once, whatever
    // the time-outs.
    DWORD got = 0;
    ReadPort(m_device->port, done, nullptr, buffer, std::min<DWORD>(status.cbInQue, static_cast<DWORD>(capacity)), got);
    ::CloseHandle(done);
    return static_cast<int>(got);
}

// Each wake-up delivers what has arrived as soon as it has, as poll() and
// read() do on POSIX. While the line is quiet the thread waits for one byte
// (at most kReadWaitMs); once it has come, the port is read in draining mode
// (MAXDWORD, 0, 0) until a read finds nothing. Windows ends a read in
// draining mode at once, with what the driver holds; Wine waits there for
// the first byte and then does the same, so under Wine the thread stays in
// draining mode, and Close cancels that read. A read of more than one byte
// with a read interval, or with MAXDWORD multipliers, would end under Wine
// only after the interval or once the whole count has come: a millisecond
// or more late on every answer.
void CSerialLink::ReceiveLoop()
{
    std::uint8_t chunk[kReadChunk];
    bool draining = false;
    while (m_running.load()) {
        DWORD got = 0;
        const ReadEnd end =
            ReadPort(m_device->port, m_device->readDone, m_device->stop, chunk, draining ? kReadChunk : 1, got);
        if (end == ReadEnd::Stopped || !m_running.load()) break;
        if (end == ReadEnd::Failed) {
            // The port went away (an adapter pulled): do not spin; the
            // session's time-out reports it.
            ::WaitForSingleObject(m_device->stop, 50);
            continue;
        }
        if (got == 0) {
            if (draining) {
                if (::SetCommTimeouts(m_device->port, &m_device->waiting)) draining = false;
                else ::WaitForSingleObject(m_device->stop, 50);   // never spin on reads that end at once
            }
            continue;
        }
        if (!draining && ::SetCommTimeouts(m_device->port, &m_device->draining)) draining = true;
        Deliver(chunk, static_cast<int>(got));
        NotifyReceived();
    }
}

void CSerialLink::Close()
{
    m_running = 0;
    if (m_device->stop) ::SetEvent(m_device->stop);
    if (m_thread.joinable()) m_thread.join();
    CloseDescriptors();
}

void CSerialLink::CloseDescriptors()
{
    if (m_device->port != INVALID_HANDLE_VALUE) {
        // Input is purged; output drains, so that the end frame reaches the radio.
        ::FlushFileBuffers(m_device->port);
        ::PurgeComm(m_device->port, PURGE_RXCLEAR);
        ::CloseHandle(m_device->port);
        m_device->port = INVALID_HANDLE_VALUE;
    }
    for (HANDLE* event : {&m_device->stop, &m_device->readDone, &m_device->writeDone}) {
        if (*event) ::CloseHandle(*event);
        *event = nullptr;
    }
}

}  // namespace k900
