// The shared store at a workshop's size: 50,000 radios and 500,000 sessions.
// Prints the time a bench takes to take a job (goal: 20 ms) and to show one
// radio's history (goal: 50 ms), and what recording in the store costs a
// paced write against recording in the local files (goal: 2 per cent).
// The server: K900_STORE when set (an empty database of its own is best),
// else a private one started with scripts/pg-server.sh and stopped at the end.
#include "cli/VirtualRadio.h"
#include "fleet/FleetJob.h"
#include "store/Outbox.h"
#include "store/PgStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace k900;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRadios = 50000;
constexpr int kSessions = 500000;
constexpr int kSamples = 200;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

void PrintFigures(const char* what, std::vector<double> ms, double goal)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], p95 = ms[ms.size() * 95 / 100];
    std::printf("  %-34s median %7.2f ms   95%% %7.2f ms   (goal %.0f ms: %s)\n", what, median, p95, goal,
                p95 <= goal ? "met" : "missed");
}

bool Fill(CPgStore& store)
{
    std::string error;
    const char* const steps[] = {
        "INSERT INTO images (sha256, bytes) SELECT md5(i::text) || md5((i + 1)::text), "
        "decode(repeat(lpad(to_hex(i % 256), 2, '0'), 9600), 'hex') FROM generate_series(1, 1000) i",
        "INSERT INTO radios (unit, unit_key, model) SELECT jsonb_build_object('option2.ptt_id', i::text), "
        "'option2.ptt_id=' || i || E'\\n', 'QV30DB' FROM generate_series(1, 50000) i",
        "INSERT INTO unit_names VALUES ('option2.ptt_id') ON CONFLICT DO NOTHING",
        "INSERT INTO sessions (id, time, bench, port, operation, model, firmware, sha256, radio_id, result) "
        "SELECT 'fill-' || i, now() - make_interval(secs => i), 'bench' || (i % 4), '/dev/ttyUSB0', "
        "CASE WHEN i % 2 = 0 THEN 'write' ELSE 'verify' END, 'QV30DB', '1.19', "
        "md5((i % 1000 + 1)::text) || md5((i % 1000 + 2)::text), 1 + i % 50000, 'ok' FROM generate_series(1, 500000) i",
        "INSERT INTO reference_versions (name, version, model, sha256) VALUES ('fleet', 1, 'QV30DB', md5('1') || md5('2'))",
        // Jobs for 2,000 named radios and 2,000 for whichever radio comes.
        "INSERT INTO jobs (reference_id, radio_id) SELECT 1, i * 25 FROM generate_series(1, 2000) i",
        "INSERT INTO jobs (reference_id) SELECT 1 FROM generate_series(1, 2000) i",
        "ANALYZE",
    };
    for (const char* sql : steps)
        if (!store.Execute(sql, error)) {
            std::fprintf(stderr, "bench_store: %s\n", error.c_str());
            return false;
        }
    return true;
}

// Seconds for one paced write of a 9600-byte image, recorded as options say.
double PacedWrite(RecorderOptions recording)
{
    CVirtualRadio radio;
    radio.responder.MakeNew(kQV30DB, 0x19);
    radio.pace = true;
    int error = 0;
    if (!radio.Start(error)) return -1;
    CRadioImage image;
    image.MakeNew(kQV30DB);
    // A configuration the write takes: one group with a channel.
    image.WriteFrequency(0, 0, true, "146.50000");
    image.WriteFrequency(0, 0, false, "146.50000");
    image.SetGroupUsed(1, 1);
    FleetOptions options;
    options.ports = {radio.PortPath()};
    options.recording = std::move(recording);
    CFleetJob job(image, options);
    job.onProblem = [](std::size_t, const std::string& text) { std::fprintf(stderr, "bench_store: %s\n", text.c_str()); };
    job.onResult = [](const RadioResult& result) {
        if (!result.ok) std::fprintf(stderr, "bench_store: the paced write: %s\n", result.result.c_str());
    };
    const auto start = Clock::now();
    job.Start();
    job.Wait();
    const double seconds = Ms(start) / 1000;
    return job.AllSucceeded() ? seconds : -1;
}

}  // namespace

int main()
{
    char folder[] = "/tmp/k900-bench-store-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const std::filesystem::path records = folder;
    std::filesystem::permissions(records, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::string address;
    bool ownServer = false;
    if (const char* env = std::getenv("K900_STORE"); env && *env) {
        address = env;
    } else {
        const std::string start =
            "bash " K900_SOURCE_DIR "/scripts/pg-server.sh start " + (records / "server").string();
        FILE* pipe = ::popen(start.c_str(), "r");
        char line[512] = {};
        if (!pipe || !std::fgets(line, sizeof line, pipe) || ::pclose(pipe) != 0) {
            std::fprintf(stderr, "bench_store: no PostgreSQL server could start; set K900_STORE\n");
            return 1;
        }
        address = std::string(line, std::strcspn(line, "\n")) + " dbname=postgres";
        ownServer = true;
    }
    const auto stop = [&] {
        if (ownServer) std::system(("bash " K900_SOURCE_DIR "/scripts/pg-server.sh stop " + (records / "server").string()).c_str());
        std::error_code ec;
        std::filesystem::remove_all(records, ec);
    };
    StoreFailure failure;
    std::string error;
    std::shared_ptr<CPgStore> store = CPgStore::Open(address, failure, error, true);
    if (!store || store->Init(failure, error) < 0) {
        std::fprintf(stderr, "bench_store: %s\n", error.c_str());
        stop();
        return 1;
    }
    std::printf("filling the store: %d radios, %d sessions\n", kRadios, kSessions);
    auto filled = Clock::now();
    if (!Fill(*store)) {
        stop();
        return 1;
    }
    std::printf("  filled in %.1f s\n", Ms(filled) / 1000);

    std::mt19937 random(1);
    std::vector<double> take, history;
    for (int i = 0; i < kSamples; ++i) {
        // Half the radios have a job of their own, half take the next one.
        const std::int64_t radio = i % 2 ? (1 + random() % 2000) * 25 : 1 + random() % kRadios;
        TakenJob job;
        const auto start = Clock::now();
        if (!store->TakeJob("bench", "/dev/ttyUSB0", radio, "QV30DB", 60, job, error)) {
            std::fprintf(stderr, "bench_store: no job taken: %s\n", error.c_str());
            stop();
            return 1;
        }
        take.push_back(Ms(start));
        std::vector<HistoryEntry> entries;
        const auto shown = Clock::now();
        store->RadioHistory(1 + random() % kRadios, entries, error);
        history.push_back(Ms(shown));
    }
    std::printf("one bench, %d samples\n", kSamples);
    PrintFigures("take a job", take, 20);
    PrintFigures("one radio's history (10 sessions)", history, 50);

    // The same paced write, recorded locally and in the store, in turn.
    RecorderOptions local;
    local.backups = false;
    // Beside the server's folder, not in it: the recorder narrows its folders to 0700.
    local.ledgerPath = records / "files" / "ledger.jsonl";
    local.tracesFolder = records / "files" / "traces";
    RecorderOptions shared = local;
    shared.store = std::make_shared<CBufferedStore>(store, records / "files" / "outbox");
    shared.bench = "bench";
    std::vector<double> localSeconds, storeSeconds;
    for (int i = 0; i < 3; ++i) {
        localSeconds.push_back(PacedWrite(local));
        storeSeconds.push_back(PacedWrite(shared));
    }
    std::sort(localSeconds.begin(), localSeconds.end());
    std::sort(storeSeconds.begin(), storeSeconds.end());
    const double l = localSeconds[1], s = storeSeconds[1];
    if (l <= 0 || s <= 0) {
        std::fprintf(stderr, "bench_store: a paced write failed\n");
        stop();
        return 1;
    }
    const double overhead = (s - l) / l * 100;
    std::printf("a paced write (median of 3)\n  local files %7.3f s   store %7.3f s   overhead %+.2f %%   (goal 2 %%: %s)\n",
                l, s, overhead, overhead <= 2 ? "met" : "missed");
    stop();
    return 0;
}
