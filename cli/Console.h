// What differs between a POSIX terminal and a Windows console for the k900
// tool: one file per platform, ConsolePosix.cpp and ConsoleWin32.cpp.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace k900::cli {

// The program's arguments as UTF-8. On Windows they are taken from the wide
// command line (the ANSI argv loses letters outside its code page), and the
// standard streams are set up as on POSIX: bytes out as they are (no "\r"
// added), UTF-8 and the terminal's escape sequences on a console.
class CCommandLine {
public:
    CCommandLine(int argc, char** argv);
    int Count() const { return static_cast<int>(m_pointers.size()) - 1; }
    char** Values() { return m_pointers.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<char*> m_pointers;   // argv-style, ending in nullptr
};

// While one exists, Ctrl+C and a plain kill (SIGINT, SIGTERM; on Windows
// Ctrl+C, Ctrl+Break and closing the console window) call stop instead of
// ending the program, so that a session can end as closing its window does:
// the radio gets its end frame, nothing is saved. stop runs on a thread of its
// own, never in a signal handler: it may lock and wait. Make it before the
// threads it must cover (on POSIX they inherit the blocked signals).
class CConsoleSignals {
public:
    explicit CConsoleSignals(std::function<void()> stop);
    ~CConsoleSignals();
    CConsoleSignals(const CConsoleSignals&) = delete;
    CConsoleSignals& operator=(const CConsoleSignals&) = delete;

    // A signal came (also one that came too late to call stop).
    bool Stopped() const { return m_stopped.load(); }

    struct Watcher;

private:
    std::unique_ptr<Watcher> m_watcher;
    std::atomic<bool> m_stopped{false};
};

// Standard error is a terminal (a progress line may be redrawn in place).
bool ErrorIsTerminal();
// The width of the terminal standard error shows on; 0 when unknown.
int ErrorTerminalColumns();

}  // namespace k900::cli
