#include "Console.h"

#include <csignal>
#include <ctime>
#include <pthread.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace k900::cli {

CCommandLine::CCommandLine(int argc, char** argv) : m_arguments(argv, argv + argc)
{
    for (std::string& a : m_arguments) m_pointers.push_back(a.data());
    m_pointers.push_back(nullptr);
}

bool ErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

int ErrorTerminalColumns()
{
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

// The signals are blocked in this thread and the threads made after it, and
// taken by one watcher.
struct CConsoleSignals::Watcher {
    sigset_t signals{};
    sigset_t previous{};
    std::thread thread;
    std::atomic<bool> done{false};
};

CConsoleSignals::CConsoleSignals(std::function<void()> stop) : m_watcher(std::make_unique<Watcher>())
{
    Watcher& w = *m_watcher;
    sigemptyset(&w.signals);
    sigaddset(&w.signals, SIGINT);
    sigaddset(&w.signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &w.signals, &w.previous);
    w.thread = std::thread([this, stop = std::move(stop)] {
        Watcher& w = *m_watcher;
        const timespec poll{0, 100'000'000};
        while (!w.done.load()) {
            siginfo_t info{};
            if (sigtimedwait(&w.signals, &info, &poll) > 0) {
                const bool first = !m_stopped.exchange(true);
                if (first) stop();
            }
        }
    });
}

CConsoleSignals::~CConsoleSignals()
{
    Watcher& w = *m_watcher;
    w.done = true;
    if (w.thread.joinable()) w.thread.join();
    // A signal that came after the watcher ended is dropped, not delivered
    // with its default action once unblocked.
    const timespec none{0, 0};
    siginfo_t info{};
    while (sigtimedwait(&w.signals, &info, &none) > 0) m_stopped = true;
    pthread_sigmask(SIG_SETMASK, &w.previous, nullptr);
}

}  // namespace k900::cli
