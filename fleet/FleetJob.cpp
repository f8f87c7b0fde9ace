/*
 * Programs one radio configuration into radios on several ports at once, or into radio after radio
 * on one port. Start launches either one RunPort thread per port or a single RunRepeat thread that
 * loops on port 0. Both hand each radio to Program, which builds that unit's image, writes it,
 * optionally reads it back, and returns a RadioResult. Each session runs through its port's slot
 * in m_runners, so Stop can cancel it, while m_stop and m_wake end the waits between probes.
 * Results are stored under m_mutex, and every callback is serialised by m_tellMutex; the
 * destructor stops the job and joins its threads.
 */
#include "FleetJob.h"

#include "Verification.h"
#include "image/Firmware.h"
#include "image/Models.h"
#include "image/Printf.h"
#include "link/SessionRunner.h"
#include "link/WriteCheck.h"

#include <chrono>
#include <cstring>
#include <set>

namespace k900 {

namespace {

using Clock = std::chrono::steady_clock;

// A negative firmware number means the radio gave none, which yields an empty text.
std::string AnsweredFirmwareText(int firmware)
{
    return firmware < 0 ? std::string() : FirmwareText(firmware);
}

// A negative model yields an empty text; a number without a name is shown as, for example,
// "unknown (7)".
std::string ModelText(int model)
{
    if (model < 0) return {};
    const std::string name = ModelName(model);
    return name.empty() ? "unknown (" + std::to_string(model) + ")" : name;
}

}  // namespace

// Progress is appended only when planned is positive: answers 12 and planned 104 give "Writing
// 12/104". The phases without a count ignore it.
std::string PhaseText(const PortStatus& status)
{
    const std::string progress =
        status.planned > 0 ? " " + std::to_string(status.answers) + "/" + std::to_string(status.planned) : "";
    switch (status.phase) {
    case RadioPhase::Waiting: return "Waiting for a radio";
    case RadioPhase::Writing: return "Writing" + progress;
    case RadioPhase::Verifying: return "Verifying" + progress;
    case RadioPhase::Removing: return "Done: take it off and connect the next radio";
    case RadioPhase::Finished: return "Finished";
    }
    return {};
}

// An empty units table is treated as none, so every radio then gets row -1 and the image
// unchanged. The full kImageSize bytes are copied in, and one runner slot is opened per port.
CFleetJob::CFleetJob(const CRadioImage& image, FleetOptions options, const CUnitTable* units)
    : m_options(std::move(options)), m_units(units && !units->Empty() ? units : nullptr)
{
    m_image.CopyIn(image.ImageData(), 0, 0, kImageSize);
    m_runners.Open(m_options.ports.size());
}

CFleetJob::~CFleetJob()
{
    Stop();
    Wait();
}

// The checks run in order, and the first failing one is returned. Repeat mode skips the row count,
// because there rows are taken as radios arrive, and running out of rows ends the loop.
std::string CFleetJob::Problem() const
{
    if (m_options.ports.empty()) return "no port to program on";
    std::set<std::string> seen;
    for (const std::string& port : m_options.ports)
        if (!seen.insert(port).second) return port + " is named twice";
    if (m_options.repeat && m_options.ports.size() != 1) return "radio after radio works on one port";
    if (!m_options.repeat && m_units && m_units->Rows().size() < m_options.ports.size())
        return Counted(static_cast<long long>(m_units->Rows().size()), "unit row", "unit rows") + " for " +
               Counted(static_cast<long long>(m_options.ports.size()), "port", "ports");
    return {};
}

void CFleetJob::Start()
{
    // m_stop is cleared and the slots reopened so that a run starts with no cancellation pending.
    // Repeat mode uses only slot 0.
    m_stop = false;
    m_runners.Open(m_options.ports.size());
    if (m_options.repeat) {
        m_threads.emplace_back(&CFleetJob::RunRepeat, this);
        return;
    }
    for (std::size_t slot = 0; slot < m_options.ports.size(); ++slot)
        m_threads.emplace_back(&CFleetJob::RunPort, this, slot);
}

void CFleetJob::Wait()
{
    for (std::thread& t : m_threads)
        if (t.joinable()) t.join();
    m_threads.clear();
}

void CFleetJob::Stop()
{
    // Setting m_stop under m_mutex means a WaitForRadio that has just checked its predicate under
    // the same mutex cannot miss this notify.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_runners.CancelAll();
    m_wake.notify_all();
}

std::vector<RadioResult> CFleetJob::Results() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_results;
}

bool CFleetJob::AllSucceeded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // No results, as when the job stopped before any radio, does not count as success.
    if (m_results.empty()) return false;
    for (const RadioResult& r : m_results)
        if (!r.ok) return false;
    return true;
}

void CFleetJob::Tell(std::size_t slot, const PortStatus& status)
{
    std::lock_guard<std::mutex> lock(m_tellMutex);
    if (onStatus) onStatus(slot, status);
}

// m_mutex is released before the callback runs, so an onResult that calls Results or AllSucceeded
// does not deadlock on it.
void CFleetJob::Report(const RadioResult& result)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(result);
    }
    std::lock_guard<std::mutex> lock(m_tellMutex);
    if (onResult) onResult(result);
}

void CFleetJob::Problem(std::size_t slot, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_tellMutex);
    if (onProblem) onProblem(slot, text);
}

void CFleetJob::RunPort(std::size_t slot)
{
    // Port i takes unit row i; Problem ensures there are at least as many rows as ports.
    const RadioResult result = Program(slot, 1, m_units ? static_cast<int>(slot) : -1);
    Report(result);
    Tell(slot, {RadioPhase::Finished, 1, 0, 0});
}

void CFleetJob::RunRepeat()
{
    // radio counts every attempt; programmed and row advance only on success.
    int radio = 0;
    int programmed = 0;
    std::size_t row = 0;
    const auto done = [&] {
        return m_stop || (m_options.count > 0 && programmed >= m_options.count) ||
               (m_units && row >= m_units->Rows().size());
    };
    while (!done()) {
        if (!WaitForRadio(0, true, {RadioPhase::Waiting, radio + 1, 0, 0})) break;
        ++radio;
        const RadioResult result = Program(0, radio, m_units ? static_cast<int>(row) : -1);
        Report(result);
        // A radio that failed keeps its row: the next one to come is most
        // likely the same radio, connected again.
        if (result.ok) {
            ++programmed;
            ++row;
        }
        // The configuration itself was refused: so would every radio's be.
        if (result.result == "refused") break;
        // Checked before waiting for removal, so the job ends without waiting for the last radio
        // to be taken off.
        if (done()) break;
        // Waiting until the port stops answering keeps the same radio from being programmed twice.
        if (!WaitForRadio(0, false, {RadioPhase::Removing, radio, 0, 0})) break;
    }
    Tell(0, {RadioPhase::Finished, radio, 0, 0});
}

// Asks the port again and again whether a radio answers, until the answer is
// present (or the job stops: false).
bool CFleetJob::WaitForRadio(std::size_t slot, bool present, const PortStatus& status)
{
    // Each probe runs an Identify session on a scratch image through the slot, so Stop can cancel
    // it.
    Tell(slot, status);
    const std::string& port = m_options.ports[slot];
    while (!m_stop) {
        CRadioImage scratch;
        CSessionRunner probe(scratch, port);
        const auto answered =
            m_runners.Run(slot, probe, [&probe] { return probe.Run(CSessionRunner::Kind::Identify); }) ==
            CSessionRunner::Result::Done;
        // A cancelled probe does not return Done, which would look like "gone" when present is
        // false. That is why m_stop is checked before the answer is compared.
        if (m_stop) return false;
        if (answered == present) return true;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(m_options.pollMs), [this] { return m_stop.load(); });
    }
    return false;
}

RadioResult CFleetJob::Program(std::size_t slot, int radio, int row)
{
    const auto started = Clock::now();
    RadioResult result;
    result.slot = slot;
    result.port = m_options.ports[slot];
    result.radio = radio;
    // Stamps the outcome and the seconds since Program began, and returns a copy of the result.
    const auto finish = [&](bool ok, std::string what) {
        result.ok = ok;
        result.result = std::move(what);
        result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return result;
    };

    CRadioImage image;
    UnitValues unit;
    if (row >= 0) {
        std::string error;
        // A row that cannot be applied fails the radio before the port is opened.
        if (!m_units->Apply(m_image, static_cast<std::size_t>(row), image, error)) {
            result.details.push_back(error);
            return finish(false, "bad unit row");
        }
        unit = m_units->Values(static_cast<std::size_t>(row));
        result.unitLine = m_units->Rows()[static_cast<std::size_t>(row)].line;
    } else {
        image.CopyIn(m_image.ImageData(), 0, 0, kImageSize);
    }
    // A stop that arrives before the port is opened reports "cancelled" without touching the
    // radio.
    if (m_stop) return finish(false, "cancelled");

    RecorderOptions recording = m_options.recording;
    recording.port = result.port;
    CSessionRecorder recorder(recording);
    recorder.onProblem = [this, slot](const std::string& text) { Problem(slot, text); };
    recorder.SetUnit(result.unitLine, unit);

    CSessionRunner runner(image, result.port);
    runner.Session().SetObserver(&recorder);
    PortStatus status{RadioPhase::Writing, radio, 0, 0};
    runner.onProgress = [&](int answers, int planned) {
        // A planned count of zero or less is skipped, so the line keeps showing the last real
        // count.
        if (planned <= 0) return;   // the end of a session resets its count
        status.answers = answers;
        status.planned = planned;
        Tell(slot, status);
    };
    std::string error;
    runner.onError = [&error](const std::string& text, const std::string& caption) {
        // Only the first error is kept; later ones usually follow from it.
        if (error.empty()) error = caption + ": " + text;
    };
    Tell(slot, status);
    const CSessionRunner::Result written =
        m_runners.Run(slot, runner, [&runner] { return runner.Run(CSessionRunner::Kind::Write); });
    result.model = ModelText(runner.Session().AnsweredModel());
    result.firmware = AnsweredFirmwareText(runner.Session().AnsweredFirmware());
    // Newlines become spaces, so each detail stays on one line.
    for (std::size_t at = 0; (at = error.find('\n', at)) != std::string::npos;) error.replace(at, 1, " ");
    if (!error.empty()) result.details.push_back(error);
    switch (written) {
    case CSessionRunner::Result::Done: break;
    case CSessionRunner::Result::Cancelled:
        // Stopped midway, the radio is left with part of the configuration.
        if (runner.Session().LeftIncomplete()) result.details.push_back(CRadioSession::IncompleteWriteText());
        return finish(false, "cancelled");
    case CSessionRunner::Result::Refused:
        if (runner.OpenError() != 0) {
            // The open error replaces any earlier details.
            result.details = {std::strerror(runner.OpenError())};
            return finish(false, "port not opened");
        }
        return finish(false, "refused");
    case CSessionRunner::Result::Failed:
        return finish(false, runner.Outcome() == SessionOutcome::ModelMismatch ? "model mismatch" : "failed");
    }
    if (!m_options.verify) return finish(true, "ok");

    // A stop between the write and the verify counts as cancelled, even though the radio holds the
    // full configuration.
    if (m_stop) {
        result.details.push_back("written, not verified");
        return finish(false, "cancelled");
    }
    status = {RadioPhase::Verifying, radio, 0, 0};
    Tell(slot, status);
    // Cleared so that only errors from the read-back reach the verify detail.
    error.clear();
    const VerifyResult verified =
        m_runners.Run(slot, runner, [&] { return VerifyWrite(runner, image, recorder); });
    if (verified.read != CSessionRunner::Result::Done) {
        result.details.push_back(verified.read == CSessionRunner::Result::Cancelled
                                     ? "written, not verified"
                                     : "written; the read back failed" + (error.empty() ? "" : ": " + error));
        return finish(false, verified.read == CSessionRunner::Result::Cancelled ? "cancelled" : "verify failed");
    }
    if (!verified.differences.empty()) {
        // The list of differing settings replaces any earlier details.
        result.details = DescribeWriteDifferences(verified.differences);
        return finish(false, "differs");
    }
    return finish(true, "ok");
}

}  // namespace k900
