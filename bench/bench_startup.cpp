// Start-up of the programmer against an empty Qt widgets window, and against
// the same window with one line of text in it (the fonts loaded and glyphs
// drawn: what no window with words in it can avoid). Each is started RUNS
// times, in turn, each time until it says it is ready (its main window painted
// and its event loop idle); the benchmark prints the time from starting the
// process to ready and the resident memory then, as minimum, median and
// maximum, and the programmer's medians against both windows'. Then one start
// of the programmer with its own marks: where the time goes.
//   bench_startup [RUNS [PROGRAMMER]]
// PROGRAMMER: another build of the programmer to set against the empty window.
// Both run on the platform QT_QPA_PLATFORM names (offscreen when unset), with
// settings and data folders of their own, as on a first start.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
    double ms = 0;
    long long rssKiB = 0;
    std::vector<std::string> marks;
};

long long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return 0;
}

// Starts the program, waits for its "ready" on standard error, then ends it.
std::optional<Start> StartOnce(const char* program, const char* option = nullptr)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
    pid_t pid = 0;
    const auto begin = Clock::now();
    const int spawned = ::posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: %s\n", program, std::strerror(spawned));
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    Start start;
    std::string pending;
    bool ready = false;
    while (!ready) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (::poll(&fd, 1, 30000) <= 0) break;
        char chunk[512];
        const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        pending.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; !ready && (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line.rfind("k900.startup: ", 0) != 0) continue;
            start.marks.push_back(line.substr(14));
            if (line.size() >= 5 && line.compare(line.size() - 5, 5, "ready") == 0) {
                start.ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                start.rssKiB = ResidentKiB(pid);
                ready = true;
            }
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(pipeFds[0]);
    if (!ready) {
        std::fprintf(stderr, "%s: never said it was ready\n", program);
        return std::nullopt;
    }
    return start;
}

struct Spread {
    double min, median, max;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

// The starts of one program: time to ready and resident memory.
struct Series {
    std::vector<double> ms, rssKiB;
    void Add(const Start& start)
    {
        ms.push_back(start.ms);
        rssKiB.push_back(static_cast<double>(start.rssKiB));
    }
};

void PrintRow(const char* what, const Series& series)
{
    const Spread time = SpreadOf(series.ms), rss = SpreadOf(series.rssKiB);
    std::printf("%-22s start-up %7.1f ms (%.1f .. %.1f)   resident %7.1f MiB (%.1f .. %.1f)\n", what, time.median,
                time.min, time.max, rss.median / 1024, rss.min / 1024, rss.max / 1024);
}

void PrintAgainst(const char* what, const Series& programmer, const Series& window)
{
    std::printf("programmer / %-18s time %.2f times, resident memory %+.1f MiB\n", what,
                SpreadOf(programmer.ms).median / SpreadOf(window.ms).median,
                (SpreadOf(programmer.rssKiB).median - SpreadOf(window.rssKiB).median) / 1024);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    const char* programmer = argc > 2 ? argv[2] : K900_PROGRAMMER_PATH;
    if (runs < 1 || argc > 3) {
        std::fprintf(stderr, "usage: bench_startup [RUNS [PROGRAMMER]]\n");
        return 64;
    }
    // A first start: settings and data of the benchmark's own.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("k900-bench-startup-" + std::to_string(::getpid()));
    for (const char* sub : {"config", "data", "state", "runtime"}) std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_LOGGING_RULES", "k900.startup.debug=true", 1);

    Series emptySeries, textSeries, programSeries;
    std::vector<std::string> marks;
    // One start of each first, not counted: files into the page cache.
    bool ok = StartOnce(K900_EMPTY_WINDOW_PATH) && StartOnce(K900_EMPTY_WINDOW_PATH, "--text") && StartOnce(programmer);
    for (int i = 0; ok && i < runs; ++i) {
        const auto empty = StartOnce(K900_EMPTY_WINDOW_PATH);
        const auto text = StartOnce(K900_EMPTY_WINDOW_PATH, "--text");
        const auto program = StartOnce(programmer);
        ok = empty && text && program;
        if (!ok) break;
        emptySeries.Add(*empty);
        textSeries.Add(*text);
        programSeries.Add(*program);
        marks = program->marks;
    }
    std::filesystem::remove_all(home);
    if (!ok) return 1;

    std::printf("start-up to the first paint with the event loop idle, %d runs each (%s platform)\n", runs,
                std::getenv("QT_QPA_PLATFORM"));
    PrintRow("empty Qt window", emptySeries);
    PrintRow("window with one text", textSeries);
    PrintRow("programmer", programSeries);
    PrintAgainst("empty window:", programSeries, emptySeries);
    PrintAgainst("window with text:", programSeries, textSeries);
    std::printf("the programmer's marks in its last start (ms since main):\n");
    for (const std::string& mark : marks) std::printf("  %s\n", mark.c_str());
    return 0;
}
