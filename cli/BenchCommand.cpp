// k900 bench: this PC as one bench of a workshop's shared store.
#include "Bench.h"
#include "StoreCommands.h"

#include "image/Printf.h"
#include "link/PortList.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pthread.h>

namespace k900::cli {

int RunBench(const Args& args)
{
    BenchOptions options;
    options.name = args.Value("--name");
    // Without --name, the bench is known by the host name.
    if (options.name.empty()) options.name = HostName();
    if (const auto it = args.options.find("--port"); it != args.options.end()) options.ports = it->second;
    // --all-ports adds every listed serial port not already named with --port.
    if (args.Has("--all-ports"))
        for (const std::string& port : ListSerialPorts())
            if (std::find(options.ports.begin(), options.ports.end(), port) == options.ports.end())
                options.ports.push_back(port);
    if (!args.positional.empty()) {
        PrintError("bench takes no file: the jobs come from the store");
        return kExitUsage;
    }
    if (options.ports.empty()) {
        PrintError(args.Has("--all-ports") ? "no serial port found" : "--port PATH or --all-ports is missing");
        // With --all-ports an empty list is a failure, since none were found; without it the
        // missing option is a usage error.
        return args.Has("--all-ports") ? kExitFailed : kExitUsage;
    }
    for (std::size_t i = 0; i < options.ports.size(); ++i)
        for (std::size_t j = i + 1; j < options.ports.size(); ++j)
            if (options.ports[i] == options.ports[j]) {
                PrintError(options.ports[i] + " is named twice");
                return kExitUsage;
            }
    if (args.Has("--lease")) {
        const std::string text = args.Value("--lease");
        char* end = nullptr;
        const long seconds = std::strtol(text.c_str(), &end, 10);
        // *end rejects trailing text, e.g. "30s". An empty text leaves end at its terminator and
        // seconds at 0, so the range check fails it.
        if (*end || seconds < 1 || seconds > 3600) {
            PrintError("--lease takes the seconds a job stays this bench's without a sign of life, 1..3600");
            return kExitUsage;
        }
        options.leaseSeconds = static_cast<int>(seconds);
    }
    options.recording.backups = !args.Has("--no-backup");
    options.recording.operatorName = OperatorName();

    std::shared_ptr<CPgStore> store;
    if (const int status = OpenSharedStore(args, store); status != kExitOk) return status;
    const std::shared_ptr<CBufferedStore> outbox = Buffered(store);

    // Ctrl+C and SIGTERM stop the bench: the radios being written get their
    // end frame and their jobs go back to the queue. Taken by one watcher.
    sigset_t signals, previous;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before CBench starts any thread, so every thread inherits the mask and the signals
    // wait for sigtimedwait in the watcher.
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    CBench bench(store, outbox, options);
    // Each status line is prefixed with the local time as HH:MM:SS and the bench name.
    bench.onStatus = [&options](const std::string& port, const std::string& text) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char when[16];
        std::strftime(when, sizeof when, "%H:%M:%S", &local);
        std::fprintf(stderr, "%s %s %s: %s\n", when, options.name.c_str(), port.c_str(), text.c_str());
    };
    std::fprintf(stderr, "bench %s on %s, %zu ports\n", options.name.c_str(), store->Name().c_str(),
                 options.ports.size());
    bench.Start();
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        // 100 ms, so the watcher sees done soon after Wait returns.
        const timespec poll{0, 100'000'000};
        while (!done.load()) {
            siginfo_t info{};
            // A positive result is the number of a caught signal; a timeout returns -1.
            if (sigtimedwait(&signals, &info, &poll) > 0) {
                std::fprintf(stderr, "stopping: the radios being written get their end frame\n");
                bench.Stop();
            }
        }
    });
    bench.Wait();
    // Set only after Wait, so a signal during shutdown still reaches Stop.
    done = true;
    watcher.join();
    // The mask from before the bench is restored once no bench thread is left.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    std::fprintf(stderr, "bench %s: %s done\n", options.name.c_str(), Counted(bench.JobsDone(), "job", "jobs").c_str());
    return kExitOk;
}

}  // namespace k900::cli
