// One serial port for the length of one session with the radio: opens and
// configures it (19200 8N1 raw, RTS on), writes frames, and runs a receive
// thread that feeds every received byte to the receive queue and then calls
// the notification callback.
//
// One file per platform: SerialLinkPosix.cpp (termios; the port is opened
// exclusively with flock(LOCK_EX | LOCK_NB), which also stops root, and
// TIOCEXCL) and SerialLinkWin32.cpp (a COM port opened without sharing, with
// overlapped reads).
#pragma once

#include "CommQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace k900 {

// Messages of the receive thread: to the Program Window, or to the Alignment
// Window while the image's alignment routing flag is set.
constexpr int kProgramWindowMessage = 0x401;    // WM_USER + 1
constexpr int kAlignmentWindowMessage = 0x402;  // WM_USER + 2
constexpr int kBaudRate = 19200;
constexpr std::uint16_t kNotifyId = 1;

class CSerialLink {
public:
    // Called on the receive thread after every wake-up: message number and
    // notify id. It must not block; it hands over to the session's thread.
    using Notify = std::function<void(int message, std::uint16_t notifyId)>;

    CSerialLink();
    virtual ~CSerialLink();
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    void SetNotify(Notify notify) { m_notify = std::move(notify); }

    bool Open(const std::string& portName, int baud, std::uint16_t notifyId);
    // Blocks until written (at most a few ms per byte); bytes written.
    int Write(const std::uint8_t* buffer, int count);
    int ReadAvailable(std::uint8_t* buffer, int capacity);
    // Stops and joins the receive thread, then closes the port.
    void Close();

    bool IsOpen() const;
    bool ThreadRunning() const { return m_thread.joinable(); }
    CCommQueue& Queue() { return m_queue; }
    const std::string& PortName() const { return m_portName; }
    // The system's error number of the last failed Open (errno, or
    // GetLastError on Windows).
    int LastError() const { return m_lastError; }

private:
    void ReceiveLoop();
    void CloseDescriptors();
    // Received bytes into the queue; then, after every wake-up of the
    // receive thread, the notification.
    void Deliver(const std::uint8_t* bytes, int count);
    void NotifyReceived();

    // The platform's port, and what releases the receive thread's wait.
    struct Device;
    std::unique_ptr<Device> m_device;
    std::string m_portName;
    std::atomic<int> m_running{0};
    std::thread m_thread;
    std::uint16_t m_notifyId = 0;
    CCommQueue m_queue;
    Notify m_notify;
    int m_lastError = 0;
};

}  // namespace k900
