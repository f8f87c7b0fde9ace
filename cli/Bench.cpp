/*
 * Runs one worker thread per port plus one lease keeper thread. Each worker waits for a radio to
 * answer an Identify, then reads it. It asks the store which radio it is, takes a job and builds
 * the job's image. It writes and verifies that image, then waits for the radio to go silent.
 * Workers and keeper share m_held and m_finishing under m_mutex, and m_stop with m_wake, which
 * lets Sleep end early. Stop cancels each slot's session through m_runners. Wait joins the workers
 * before stopping the keeper, then flushes the outbox once more.
 */
#include "Bench.h"

#include "fleet/UnitTable.h"
#include "fleet/Verification.h"
#include "image/CsvText.h"
#include "image/Models.h"
#include "image/Settings.h"
#include "link/SessionRunner.h"

#include <algorithm>
#include <chrono>

namespace k900 {

namespace {

// The radio's values of the settings the store's radios are known by.
UnitPairs UnitValuesOf(const CRadioImage& image, const std::vector<std::string>& names)
{
    // Each name is matched among the settings SettingsOfPart gives for it. A name with no match,
    // one absent from this image, or one without a value is skipped, so the pairs keep the order
    // of names but can be fewer.
    UnitPairs values;
    for (const std::string& name : names) {
        const std::vector<Setting> part = SettingsOfPart(image, name);
        const auto it = std::find_if(part.begin(), part.end(), [&](const Setting& s) { return s.name == name; });
        if (it == part.end() || !IsPresent(*it, image)) continue;
        if (const std::optional<std::string> value = ValueOf(*it, image)) values.emplace_back(name, *value);
    }
    return values;
}

// The job's image: the reference with the job's unit values, or the image
// a restore brings back as it is.
bool JobImage(const TakenJob& job, CRadioImage& out, std::string& error)
{
    // Any other length, an empty image included, means the store holds no usable reference for
    // this job.
    if (job.image.size() != kImageSize) {
        error = "the job's image is not in the store";
        return false;
    }
    CRadioImage reference;
    reference.CopyIn(job.image.data(), 0, 0, kImageSize);
    // With no unit values the stored image is used unchanged.
    if (job.unit.empty()) {
        out.CopyIn(job.image.data(), 0, 0, kImageSize);
        return true;
    }
    // The pairs become a one-row units table in CSV: a header line of names and one line of
    // values, in the pairs' order. The job's values then take the same parse-and-apply path as a
    // units file.
    std::string header, row;
    for (const auto& [name, value] : job.unit) {
        header += (header.empty() ? "" : ",") + CsvField(name);
        row += (row.empty() ? "" : ",") + CsvField(value);
    }
    CUnitTable table;
    // Row 0 is applied to the reference and the result lands in out; a parse or apply failure
    // leaves its reason in error.
    return table.Parse(header + "\n" + row + "\n", error) && table.Apply(reference, 0, out, error);
}

}  // namespace

CBench::CBench(std::shared_ptr<CPgStore> store, std::shared_ptr<CBufferedStore> outbox, BenchOptions options)
    : m_store(std::move(store)), m_outbox(std::move(outbox)), m_options(std::move(options))
{
    // Every session record goes through the outbox under this bench's name, so a store that is
    // away only delays the records.
    m_options.recording.store = m_outbox;
    m_options.recording.bench = m_options.name;
    m_runners.Open(m_options.ports.size());
    // One empty TakenJob per port; KeepLeases skips entries whose id is 0.
    m_held.assign(m_options.ports.size(), TakenJob{});
}

CBench::~CBench()
{
    Stop();
    Wait();
}

void CBench::Start()
{
    // Cleared before any thread starts, since every worker loop and the keeper end once it is set.
    m_stop = false;
    m_runners.Open(m_options.ports.size());
    // The slot is the index shared by m_options.ports, m_held and m_runners.
    for (std::size_t slot = 0; slot < m_options.ports.size(); ++slot) m_threads.emplace_back(&CBench::RunPort, this, slot);
    m_keeper = std::thread(&CBench::KeepLeases, this);
}

void CBench::Wait()
{
    // Workers are joined first, so each job they held is released or moved to m_finishing before
    // the keeper is told to stop.
    for (std::thread& t : m_threads)
        if (t.joinable()) t.join();
    m_threads.clear();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under m_mutex with a notify, so the keeper's Sleep ends at once even if it is
        // mid-wait.
        m_stop = true;
        m_wake.notify_all();
    }
    if (m_keeper.joinable()) m_keeper.join();
    // A last flush sends records that reached the outbox after the keeper's final turn.
    m_outbox->Flush();
}

void CBench::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Setting it under m_mutex means a thread entering Sleep either sees it before waiting or
    // receives the notify below.
    m_stop = true;
    m_runners.CancelAll();
    m_wake.notify_all();
}

bool CBench::Sleep(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns false when a stop ends the wait and true when the full time passed; the predicate
    // also absorbs spurious wakeups.
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
    return !m_stop;
}

void CBench::Tell(std::size_t slot, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_tellMutex);
    if (onStatus) onStatus(m_options.ports[slot], text);
}

// Renews the leases of the jobs being written, and sends what waits in the
// outbox, a few times per lease.
void CBench::KeepLeases()
{
    // A third of the lease, at least 200 ms: the default 60 s lease gives 20000 ms; a 1 s lease
    // gives 333 ms.
    const int every = std::max(200, m_options.leaseSeconds * 1000 / 3);
    while (Sleep(every)) {
        // What waits first: a finished job's last record ends it in the store.
        const bool delivered = m_outbox->Flush() == 0;
        std::vector<TakenJob> held;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Finished jobs leave the renewal list only once a flush returned 0; until then their
            // leases keep being renewed.
            if (delivered) m_finishing.clear();
            for (const TakenJob& job : m_held)
                if (job.id) held.push_back(job);
            held.insert(held.end(), m_finishing.begin(), m_finishing.end());
        }
        std::string error;
        // A failed renewal is ignored; the next turn tries again.
        for (const TakenJob& job : held) m_store->RenewLease(job, m_options.leaseSeconds, error);
    }
}

bool CBench::WaitForRadio(std::size_t slot, bool present)
{
    const std::string& port = m_options.ports[slot];
    // Polls with an Identify session every pollMs until answering matches present: true waits for
    // a radio to appear, false for it to go silent. It returns false only on stop.
    while (!m_stop) {
        CRadioImage scratch;
        CSessionRunner probe(scratch, port);
        const bool answered = m_runners.Run(slot, probe, [&probe] { return probe.Run(CSessionRunner::Kind::Identify); }) ==
                              CSessionRunner::Result::Done;
        // A probe cut short by Stop must count neither as an answer nor as silence.
        if (m_stop) return false;
        if (answered == present) return true;
        if (!Sleep(m_options.pollMs)) return false;
    }
    return false;
}

void CBench::RunPort(std::size_t slot)
{
    while (!m_stop) {
        Tell(slot, "waiting for a radio");
        if (!WaitForRadio(slot, true)) break;
        ServeRadio(slot);
        if (m_stop) break;
        // Waiting for silence keeps the same radio from being served twice while it stays
        // connected.
        if (!WaitForRadio(slot, false)) break;
    }
    Tell(slot, "stopped");
}

void CBench::ServeRadio(std::size_t slot)
{
    const std::string& port = m_options.ports[slot];
    // Copied per call so the port can be set without touching the shared options.
    RecorderOptions recording = m_options.recording;
    recording.port = port;
    CSessionRecorder recorder(recording);
    recorder.onProblem = [this, slot](const std::string& text) { Tell(slot, text); };
    std::string error;

    // Who is it: the read shows its model and unit values.
    Tell(slot, "reading the radio");
    CRadioImage held;
    CSessionRunner reader(held, port);
    reader.Session().SetObserver(&recorder);
    // The read's line waits until the store has said which radio it was.
    recorder.HoldNextEntry();
    if (m_runners.Run(slot, reader, [&reader] { return reader.Run(CSessionRunner::Kind::Read); }) !=
        CSessionRunner::Result::Done) {
        // A failed read is still added to the ledger, with no radio known.
        if (const std::optional<LedgerEntry> entry = recorder.TakeHeldEntry()) recorder.AddToLedger(*entry);
        Tell(slot, "the radio could not be read; take it off and connect it again");
        return;
    }
    std::optional<LedgerEntry> readEntry = recorder.TakeHeldEntry();
    // Adds the held read entry once, tagged with the radio the store named (0 when unknown); later
    // calls do nothing.
    const auto recordRead = [&](std::int64_t radio) {
        if (!readEntry) return;
        recorder.SetJob(0, {}, radio);
        recorder.AddToLedger(*readEntry);
        readEntry.reset();
    };
    const int model = held.ModelCode();
    std::vector<std::string> names;
    UnitPairs values;
    TakenJob job;
    // The store may be away: the radio waits on the port until it is back.
    for (;;) {
        error.clear();
        names.clear();
        std::int64_t radio = 0;
        // If the names cannot be fetched, error is set and radio stays 0.
        if (m_store->UnitNames(names, error)) {
            values = UnitValuesOf(held, names);
            radio = m_store->IdentifyRadio(values, error);
        }
        // TakeJob runs only when the store has answered so far; false with an empty error means
        // there is no job for this radio.
        if (error.empty() &&
            m_store->TakeJob(m_options.name, port, radio, ModelName(model), m_options.leaseSeconds, job, error)) {
            recordRead(radio);
            break;
        }
        if (error.empty()) {
            recordRead(radio);
            Tell(slot, "no job for this " + ModelName(model) + (radio ? " (radio " + std::to_string(radio) + ")" : "") +
                           "; take it off");
            return;
        }
        Tell(slot, "the store is away (" + error + "); the radio waits");
        // WaitForRadio(slot, true) blocks until a radio answers again, so this branch returns only
        // on stop.
        if (!Sleep(2000) || !WaitForRadio(slot, true)) {
            recordRead(0);
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // From here KeepLeases renews this job's lease.
        m_held[slot] = job;
    }
    const auto release = [&](const std::string& why) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Cleared before ReleaseJob so the keeper stops renewing a lease that is being given
            // back.
            m_held[slot] = TakenJob{};
        }
        std::string ignored;
        m_store->ReleaseJob(job, ignored);   // if the store is away the lease runs out instead
        Tell(slot, "job " + std::to_string(job.id) + ": " + why + "; it goes back to the queue");
    };
    const std::string jobName = "job " + std::to_string(job.id) +
                                (job.radioId ? " (radio " + std::to_string(job.radioId) + ")" : " (next radio)");
    CRadioImage image;
    if (!JobImage(job, image, error)) {
        release(error);
        return;
    }
    if (image.ModelCode() != model) {
        release("its configuration is for a " + ModelName(image.ModelCode()) + ", the radio is a " +
                ModelName(model));
        return;
    }

    recorder.NewRecord();
    recorder.SetJob(job.id, job.take, job.radioId);
    // Unit line: the job's own when positive, 0 when it has no unit values, -1 when it has values
    // but no line.
    recorder.SetUnit(job.unitLine > 0 ? job.unitLine : (job.unit.empty() ? 0 : -1), job.unit);
    CSessionRunner runner(image, port);
    runner.Session().SetObserver(&recorder);
    std::string phase = "writing";
    // Reports every 50th answer, e.g. 50/1200 and 100/1200. phase is captured by reference, so the
    // verify's reads get the "verifying" label.
    runner.onProgress = [&](int answers, int planned) {
        if (planned > 0 && answers % 50 == 0)
            Tell(slot, jobName + ": " + phase + " " + std::to_string(answers) + "/" + std::to_string(planned));
    };
    Tell(slot, jobName + ": writing");
    if (m_runners.Run(slot, runner, [&runner] { return runner.Run(CSessionRunner::Kind::Write); }) !=
        CSessionRunner::Result::Done) {
        release("the write did not end");
        return;
    }
    phase = "verifying";
    Tell(slot, jobName + ": verifying");
    // The verify also runs through m_runners so Stop can cut it short.
    const VerifyResult verified = m_runners.Run(slot, runner, [&] { return VerifyWrite(runner, image, recorder); });
    if (verified.read != CSessionRunner::Result::Done) {
        release("written, but the read back did not end");
        return;
    }
    {
        // Its lease is kept until its records have reached the store: else
        // a store that is away could let the lease run out, and another
        // bench would write the same job to another radio.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finishing.push_back(job);
        m_held[slot] = TakenJob{};
    }
    // A job with differences is not released to the queue: like a clean one it stays in
    // m_finishing.
    if (!verified.differences.empty()) {
        Tell(slot, jobName + ": the radio holds other values than were written; the job failed");
        return;
    }
    // Counts only jobs whose read back matched.
    ++m_done;
    Tell(slot, jobName + ": done and verified; take it off and connect the next radio");
}

}  // namespace k900
