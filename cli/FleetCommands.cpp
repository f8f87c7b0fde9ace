// k900 write on many ports or radio after radio: the fleet job.
#include "Commands.h"
#include "FleetConsole.h"

#include "fleet/FleetJob.h"
#include "fleet/UnitTable.h"
#include "link/PortList.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace k900::cli {

namespace {

// Ctrl+C and SIGTERM stop the job (each radio being written gets its end
// frame) instead of killing the tool. The signals are blocked in every
// thread of the job and taken by one watcher, which may lock and wait as a
// signal handler may not.
class CSignalsStopJob {
public:
    explicit CSignalsStopJob(CFleetJob& job, CFleetConsole& console) : m_job(job), m_console(console)
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_signals, &m_previous);
    }
    // After the job's threads exist (they keep the signals blocked).
    void Watch()
    {
        m_watcher = std::thread([this] {
            const timespec poll{0, 100'000'000};
            while (!m_done.load()) {
                siginfo_t info{};
                if (sigtimedwait(&m_signals, &info, &poll) > 0 && !m_job.StopRequested()) {
                    m_console.Message("stopping: the radios being written get their end frame");
                    m_job.Stop();
                    m_stopped = true;
                }
            }
        });
    }
    ~CSignalsStopJob()
    {
        m_done = true;
        if (m_watcher.joinable()) m_watcher.join();
        // A signal that came after the watcher ended is dropped, not
        // delivered with its default action once unblocked.
        const timespec none{0, 0};
        siginfo_t info{};
        while (sigtimedwait(&m_signals, &info, &none) > 0) m_stopped = true;
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    bool Stopped() const { return m_stopped.load(); }

private:
    CFleetJob& m_job;
    CFleetConsole& m_console;
    sigset_t m_signals{};
    sigset_t m_previous{};
    std::thread m_watcher;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stopped{false};
};

bool ParseCount(const std::string& text, int& count)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 1 || v > 1000000) return false;
    count = static_cast<int>(v);
    return true;
}

int ExitStatus(const std::vector<RadioResult>& results, bool stopped)
{
    bool cancelled = false, failed = false, onlyDiffers = true;
    for (const RadioResult& r : results) {
        if (r.ok) continue;
        if (r.result == "cancelled") cancelled = true;
        else failed = true;
        if (r.result != "differs") onlyDiffers = false;
    }
    // Ctrl+C ends radio after radio too, as an interruption: a script
    // learns that the job did not run to its end (--count, the last row).
    if (cancelled || stopped) return kExitCancelled;
    if (failed) return onlyDiffers ? kExitVerifyFailed : kExitFailed;
    return kExitOk;
}

}  // namespace

bool IsFleetWrite(const Args& args)
{
    const auto ports = args.options.find("--port");
    return args.Has("--all-ports") || args.Has("--repeat") || args.Has("--units") || args.Has("--count") ||
           (ports != args.options.end() && ports->second.size() > 1);
}

int RunFleetWrite(const Args& args)
{
    FleetOptions options;
    if (const auto it = args.options.find("--port"); it != args.options.end()) options.ports = it->second;
    // --all-ports is every port the COM Port menu lists, and no other.
    if (args.Has("--all-ports") && !options.ports.empty()) {
        PrintError("--all-ports takes every listed port: give it or --port, not both");
        return kExitUsage;
    }
    if (args.Has("--all-ports")) {
        if (const std::string problem = VirtualPortProblem(); !problem.empty()) PrintError(problem);
        for (const std::string& port : ListSerialPorts())
            if (std::find(options.ports.begin(), options.ports.end(), port) == options.ports.end())
                options.ports.push_back(port);
    }
    options.repeat = args.Has("--repeat");
    options.verify = args.Has("--verify");
    options.recording.backups = !args.Has("--no-backup");
    if (args.positional.size() != 1) {
        PrintError("give one FILE.qvd to write");
        return kExitUsage;
    }
    if (options.ports.empty()) {
        PrintError(args.Has("--all-ports") ? "no serial port found" : "--port PATH is missing");
        return args.Has("--all-ports") ? kExitFailed : kExitUsage;
    }
    if (args.Has("--count") && (!options.repeat || !ParseCount(args.Value("--count"), options.count))) {
        PrintError("--count takes the number of radios to program, with --repeat");
        return kExitUsage;
    }
    if (args.Has("--trace") && (options.repeat || options.ports.size() > 1)) {
        PrintError("--trace names one trace; a fleet keeps each radio's trace in the traces folder");
        return kExitUsage;
    }
    if (const int status = CheckUnitsFile(args); status != kExitOk) return status;
    // The job's own rules on its ports, before any file is read.
    if (const std::string problem = CFleetJob(CRadioImage(), options, nullptr).Problem(); !problem.empty()) {
        PrintError(problem);
        return kExitUsage;
    }
    CRadioImage image;
    if (const int status = OpenDataFile(args.positional[0], image); status != kExitOk) return status;

    CUnitTable units;
    if (args.Has("--units")) {
        std::string error;
        bool unreadable = false;
        if (!units.Load(args.Value("--units"), error, &unreadable)) {
            PrintError(error);
            return unreadable ? kExitFailed : kExitDataError;
        }
        const std::vector<std::string> problems = units.Check(image);
        for (const std::string& p : problems) PrintError(args.Value("--units") + ": " + p);
        if (!problems.empty()) {
            PrintError("no radio was touched; mend the units file and start again");
            return kExitDataError;
        }
    }

    CFleetJob job(image, options, args.Has("--units") ? &units : nullptr);
    if (const std::string problem = job.Problem(); !problem.empty()) {
        PrintError(problem);
        return kExitUsage;
    }
    CFleetConsole console(options.ports, options.repeat, ::isatty(STDERR_FILENO) != 0);
    job.onStatus = [&console](std::size_t slot, const PortStatus& status) { console.OnStatus(slot, status); };
    job.onResult = [&console](const RadioResult& result) { console.OnResult(result); };
    job.onProblem = [&console, &options](std::size_t slot, const std::string& text) {
        console.Message(options.ports[slot] + ": " + text);
    };
    bool stopped = false;
    {
        CSignalsStopJob signals(job, console);
        job.Start();
        signals.Watch();
        job.Wait();
        stopped = signals.Stopped();
    }
    const std::vector<RadioResult> results = job.Results();
    console.Summary(results);
    return ExitStatus(results, stopped);
}

}  // namespace k900::cli
