// k900 write on many ports or radio after radio: the fleet job.
#include "Commands.h"
#include "Console.h"
#include "FleetConsole.h"
#include "SharedStore.h"

#include "fleet/FleetJob.h"
#include "fleet/UnitTable.h"
#include "link/PortList.h"
#include "link/Utf8Path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace k900::cli {

namespace {

// strtol must consume the whole text and give a value from 1 to 1000000. So "", "0" and "12x"
// fail, and a value outside that range fails too.
bool ParseCount(const std::string& text, int& count)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 1 || v > 1000000) return false;
    count = static_cast<int>(v);
    return true;
}

// An interruption comes first, then failures. kExitVerifyFailed is returned only when every failed
// radio has "differs": one "differs" together with one other failure gives kExitFailed.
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
    // A single --port is a plain write; a second --port value alone makes it a fleet job.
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
        // The problem is printed as a warning, and the listed ports are still used. A port is not
        // added twice.
        if (const std::string problem = VirtualPortProblem(); !problem.empty()) PrintError(problem);
        for (const std::string& port : ListSerialPorts())
            if (std::find(options.ports.begin(), options.ports.end(), port) == options.ports.end())
                options.ports.push_back(port);
    }
    options.repeat = args.Has("--repeat");
    options.verify = args.Has("--verify");
    options.recording.backups = !args.Has("--no-backup");
    options.recording.store = SessionStore();
    options.recording.bench = HostName();
    options.recording.operatorName = OperatorName();
    if (args.positional.size() != 1) {
        PrintError("give one FILE.qvd to write");
        return kExitUsage;
    }
    // With --all-ports, finding no port is a failure (kExitFailed); without it, the missing --port
    // is a usage error.
    if (options.ports.empty()) {
        PrintError(args.Has("--all-ports") ? "no serial port found" : "--port PATH is missing");
        return args.Has("--all-ports") ? kExitFailed : kExitUsage;
    }
    // --count needs --repeat and a number that ParseCount accepts.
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
        if (!units.Load(Utf8Path(args.Value("--units")), error, &unreadable)) {
            PrintError(error);
            // A units file that cannot be read gives kExitFailed; one with bad contents gives
            // kExitDataError.
            return unreadable ? kExitFailed : kExitDataError;
        }
        const std::vector<std::string> problems = units.Check(image);
        // Every problem is printed before the refusal, so that one run shows them all.
        for (const std::string& p : problems) PrintError(args.Value("--units") + ": " + p);
        if (!problems.empty()) {
            PrintError("no radio was touched; mend the units file and start again");
            return kExitDataError;
        }
    }

    CFleetJob job(image, options, args.Has("--units") ? &units : nullptr);
    // The job is checked again, now with the real image and units.
    if (const std::string problem = job.Problem(); !problem.empty()) {
        PrintError(problem);
        return kExitUsage;
    }
    CFleetConsole console(options.ports, options.repeat, ErrorIsTerminal());
    // The callbacks hold references to console and options, which outlive job.Wait() in this
    // function.
    job.onStatus = [&console](std::size_t slot, const PortStatus& status) { console.OnStatus(slot, status); };
    job.onResult = [&console](const RadioResult& result) { console.OnResult(result); };
    job.onProblem = [&console, &options](std::size_t slot, const std::string& text) {
        console.Message(options.ports[slot] + ": " + text);
    };
    bool stopped = false;
    {
        // Ctrl+C and SIGTERM stop the job (each radio being written gets its
        // end frame) instead of killing the tool.
        CConsoleSignals signals([&job, &console] {
            console.Message("stopping: the radios being written get their end frame");
            job.Stop();
        });
        job.Start();
        job.Wait();
        // The flag is read while the signals object still exists, and it also records a signal
        // that came too late to call stop.
        stopped = signals.Stopped();
    }
    const std::vector<RadioResult> results = job.Results();
    console.Summary(results);
    // The summary is printed before the status is worked out from the same results.
    return ExitStatus(results, stopped);
}

}  // namespace k900::cli
