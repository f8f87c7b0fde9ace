// The virtual radio: a CRadioResponder on a pseudo-terminal, so that the
// program, the command-line tool and the tests can talk to a radio through
// the real serial code. While it runs, a link to its port sits in
// VirtualPortDirectory(), where the COM Port menu finds it.
#pragma once

#include "link/RadioResponder.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace k900 {

class CVirtualRadio {
public:
    CVirtualRadio();
    ~CVirtualRadio();
    CVirtualRadio(const CVirtualRadio&) = delete;
    CVirtualRadio& operator=(const CVirtualRadio&) = delete;

    // Set before Start.
    CRadioResponder responder;
    bool pace = false;          // hold every byte to the 19200-baud line time
    std::string linkName;       // name of the link in VirtualPortDirectory(), no '/'; empty: none

    // Opens the pseudo-terminal and starts serving; false with errno.
    bool Start(int& error);
    // Stops serving and removes the link.
    void Stop();

    // The pseudo-terminal the program opens (/dev/pts/N), and the link to it.
    const std::string& PortPath() const { return m_portPath; }
    const std::string& LinkPath() const { return m_linkPath; }
    // Why there is no link although one was asked for (the ports folder is
    // another user's, say); the radio serves on its port all the same.
    const std::string& LinkProblem() const { return m_linkProblem; }

    // Bytes that crossed the line: the program's, and the radio's answers
    // (the returned copies of the program's bytes are not counted twice).
    std::uint64_t BytesFromProgram() const { return m_fromProgram.load(); }
    std::uint64_t AnswerBytes() const { return m_answerBytes.load(); }

    // A copy of the radio's memory, safe while it runs.
    std::array<std::uint8_t, CRadioResponder::kMemorySize> Memory();
    // The responder's faults from now on, safe while it runs.
    void SetFaults(const CRadioResponder::Faults& faults);

private:
    void Serve();

    int m_master = -1;
    int m_slave = -1;      // held open so that the line stays up between sessions
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::string m_portPath;
    std::string m_linkPath;
    std::string m_linkProblem;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<std::uint64_t> m_fromProgram{0};
    std::atomic<std::uint64_t> m_answerBytes{0};
    std::mutex m_memoryMutex;
};

}  // namespace k900
