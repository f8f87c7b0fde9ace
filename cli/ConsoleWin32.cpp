#include "Console.h"

#include "link/WideText.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <mutex>

#include <windows.h>
#include <shellapi.h>

namespace k900::cli {

namespace {

void SetUpConsole()
{
    // The same bytes as on POSIX, in a file, a pipe or a console; and
    // standard error unbuffered, as there, so that the log shows as it comes.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
    for (DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        HANDLE handle = ::GetStdHandle(stream);
        DWORD mode = 0;
        if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode))
            ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

}  // namespace

CCommandLine::CCommandLine(int argc, char** argv)
{
    SetUpConsole();
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide && count == argc) {
        for (int i = 0; i < count; ++i) m_arguments.push_back(Utf8FromWide(wide[i]));
    } else {
        m_arguments.assign(argv, argv + argc);
    }
    if (wide) ::LocalFree(wide);
    for (std::string& a : m_arguments) m_pointers.push_back(a.data());
    m_pointers.push_back(nullptr);
}

bool ErrorIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int ErrorTerminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// The console's control handler runs on a thread the system starts for it.
struct CConsoleSignals::Watcher {
    std::function<void()> stop;
    std::atomic<bool>* stopped = nullptr;
};

namespace {

std::mutex g_mutex;                          // g_active
CConsoleSignals::Watcher* g_active = nullptr;

// The system ends the program as soon as the handler of a closed console
// (or of a logoff or shutdown) returns, which could be before the session
// has sent its end frame and the program has written its ledger line and
// status. So that handler never returns: the program ends from main, with
// its own status, and the system still ends it after its own time-out.
bool EndsTheProgram(DWORD event)
{
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI OnConsoleControl(DWORD event)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_active) return FALSE;   // nothing runs: the default, the program ends
        if (!g_active->stopped->exchange(true)) g_active->stop();
    }
    if (EndsTheProgram(event)) ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

CConsoleSignals::CConsoleSignals(std::function<void()> stop) : m_watcher(std::make_unique<Watcher>())
{
    m_watcher->stop = std::move(stop);
    m_watcher->stopped = &m_stopped;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_active = m_watcher.get();
    }
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

CConsoleSignals::~CConsoleSignals()
{
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_active = nullptr;
}

}  // namespace k900::cli
