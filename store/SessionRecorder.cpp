/*
 * Turns a radio session's events into three records: backups of images read or about to be
 * written, a trace file that gathers the sessions of one record, and a ledger line. That line goes
 * to the shared store when one is set, else it is appended to the ledger file. OnSessionEvent
 * drives it all: Started resets the per-session entry, Sending and Ended make backups, and Ended
 * saves the trace and builds the ledger line. Setters for port, unit and job shape later sessions,
 * while HoldNextEntry, TakeHeldEntry and AddToLedger let a caller finish a verify's line after
 * comparing. Storage failures are reported through onProblem instead of stopping the session.
 */
#include "SessionRecorder.h"

#include "AtomicFile.h"
#include "Retention.h"
#include "Sha256.h"
#include "XdgFolders.h"
#include "image/Firmware.h"
#include "image/Models.h"
#include "link/PrivateFolder.h"
#include "link/Utf8Path.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace k900 {

namespace {

// Monotonic milliseconds for the trace's timings, unaffected by changes to the wall clock.
long long SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Local time for the trace heading, more readable than the compact stamp used in file names.
std::string Readable(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

CSessionRecorder::CSessionRecorder(RecorderOptions options, std::function<long long()> nowMs,
                                   std::function<std::time_t()> wallClock)
    : m_options(std::move(options)),
      m_wallClock(wallClock ? std::move(wallClock) : [] { return std::time(nullptr); }),
      m_trace(nowMs ? std::move(nowMs) : SteadyMs)
{
    // Folders are resolved once here, so a later change to the environment does not move where
    // this recorder writes.
    if (m_options.backupsFolder.empty()) m_options.backupsFolder = BackupsFolder();
    if (m_options.tracesFolder.empty()) m_options.tracesFolder = TracesFolder();
    if (m_options.ledgerPath.empty()) m_options.ledgerPath = LedgerPath();
}

void CSessionRecorder::NewRecord()
{
    m_traces.clear();
    m_trace.Clear();
    // A trace path given by name is kept and rewritten by the next save; otherwise the next save
    // claims a fresh file.
    if (m_options.tracePath.empty()) m_traceFile.clear();
}

void CSessionRecorder::Note(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) m_trace.Note(line);
    SaveTrace();
}

void CSessionRecorder::Problem(const std::string& text)
{
    if (onProblem) onProblem(text);
}

void CSessionRecorder::OnSessionEvent(const SessionEvent& event)
{
    using Type = SessionEvent::Type;
    if (event.type == Type::Started) {
        // A session already ran in this record: its text moves into m_traces, so SaveTrace writes
        // both sessions.
        if (m_trace.Started()) m_traces += m_trace.Text();
        m_trace.SetHeading(m_options.port, Readable(m_wallClock()));
        m_entry = LedgerEntry{};
        m_entry.time = m_wallClock();
        m_entry.port = m_options.port;
        m_entry.operation = OpName(event.op);
        m_reachedRadio = false;
        // Reset per session, so a ledger line never carries the previous session's bytes or its
        // having reached a radio.
        m_bytes.clear();
    }
    if (event.type == Type::Received) m_reachedRadio = true;
    m_trace.OnSessionEvent(event);
    if (event.type == Type::Sending) {
        // The hash is taken before sending, so the ledger names what a write sent even if it fails
        // midway; the bytes are copied only when a store will want them.
        m_entry.sha256 = Sha256Hex(event.bytes, static_cast<std::size_t>(event.size));
        if (m_options.store && event.bytes) m_bytes.assign(event.bytes, event.bytes + event.size);
        // The trace's current operation picks the alignment block's .qva backup over the image's
        // .qvd.
        if (m_trace.Op() == SessionOp::AlignmentWrite) Backup(event.model, "align-write", ".qva", event.bytes, event.size);
        else Backup(event.model, "write", ".qvd", event.bytes, event.size);
    } else if (event.type == Type::Ended) {
        // Only a completed read or alignment read is backed up; other outcomes leave no read
        // backup.
        if (event.outcome == SessionOutcome::ReadDone) Backup(event.model, "read", ".qvd", event.bytes, event.size);
        if (event.outcome == SessionOutcome::AlignmentRead)
            Backup(event.model, "align-read", ".qva", event.bytes, event.size);
        // The trace is saved on every end, whatever the outcome.
        SaveTrace();
        Ledger(event);
    }
}

void CSessionRecorder::SetUnit(int line, std::vector<std::pair<std::string, std::string>> values)
{
    m_unitLine = line;
    m_unit = std::move(values);
}

// The session's line: who the radio said it was, the hash of what moved, and
// how it ended. An identification moves nothing and is no operation.
void CSessionRecorder::Ledger(const SessionEvent& ended)
{
    // Returns before m_holdNext is cleared, so a hold asked for survives an identification and
    // applies to the next session.
    if (m_trace.Op() == SessionOp::Identify) return;
    // A port with nothing on it (no frame ever came back) is no radio
    // operation: the trace keeps what was tried.
    if (!m_reachedRadio) {
        m_holdNext = false;
        return;
    }
    LedgerEntry& e = m_entry;
    if (ended.model >= 0) e.model = ModelName(ended.model);
    // Example: model 9 without a name becomes "unknown (9)"; a negative model leaves the field
    // empty.
    if (e.model.empty() && ended.model >= 0) e.model = "unknown (" + std::to_string(ended.model) + ")";
    if (ended.firmware >= 0) e.firmware = FirmwareText(ended.firmware);
    // A read's bytes; a write's were hashed as it began to send them.
    if (ended.bytes) e.sha256 = Sha256Hex(ended.bytes, static_cast<std::size_t>(ended.size));
    // Replaces any sent bytes with the read's, keeping them matched to the hash just computed.
    if (ended.bytes && m_options.store) m_bytes.assign(ended.bytes, ended.bytes + ended.size);
    switch (ended.outcome) {
    case SessionOutcome::Written:
    case SessionOutcome::ReadDone:
    case SessionOutcome::AlignmentRead:
    case SessionOutcome::AlignmentWritten:
    // Every successful outcome reads as ok; anything else is named by OutcomeName, with its
    // reasons appended.
    case SessionOutcome::Identified: e.result = "ok"; break;
    default:
        e.result = OutcomeName(ended.outcome);
        // Why, below the line.
        if (ended.reasons) e.details.insert(e.details.end(), ended.reasons->begin(), ended.reasons->end());
        break;
    }
    // A line below 0: unit values that came from no units file (a store's job).
    e.unitLine = std::max(m_unitLine, 0);
    e.unit = m_unitLine != 0 ? m_unit : decltype(m_unit){};
    // Set before the hold check, so LastEntry reflects held lines too.
    m_last = e;
    if (m_holdNext) {
        m_holdNext = false;
        m_held = e;
        return;
    }
    AddToLedger(e);
}

std::optional<LedgerEntry> CSessionRecorder::TakeHeldEntry()
{
    // Moving from an optional leaves it engaged with a moved-from entry, hence the reset; clearing
    // m_holdNext keeps a hold from reaching a later session.
    std::optional<LedgerEntry> held = std::move(m_held);
    m_held.reset();
    m_holdNext = false;
    return held;
}

void CSessionRecorder::SetJob(std::int64_t job, std::string take, std::int64_t radio)
{
    m_job = job;
    m_take = std::move(take);
    m_radio = radio;
}

void CSessionRecorder::AddToLedger(const LedgerEntry& entry)
{
    if (!m_options.ledger) return;
    if (m_options.store) {
        SessionRecord record;
        record.id = NewSessionId();
        record.bench = m_options.bench;
        record.operatorName = m_options.operatorName;
        record.jobId = m_job;
        record.jobTake = m_take;
        record.radioId = m_radio;
        // Only a verify that ended ok or differs settles the job, as done or failed; any other
        // result leaves jobState untouched here.
        if (m_job && entry.operation == "verify" && (entry.result == "ok" || entry.result == "differs"))
            record.jobState = entry.result == "ok" ? "done" : "failed";
        record.entry = entry;
        // The bytes of the session that made this line (a read, or what a write sent).
        if (!entry.sha256.empty() && !m_bytes.empty() && Sha256Hex(m_bytes.data(), m_bytes.size()) == entry.sha256)
            record.bytes = m_bytes;
        // With a store, the ledger file is not written at all, even when the store refuses the
        // record.
        if (const std::string error = m_options.store->Record(record); !error.empty())
            Problem("The session was not recorded in the store: " + error);
        return;
    }
    // The ledger's folder is made private before the append, as the backups and traces folders
    // are.
    if (const std::string refusal = MakePrivateFolder(Utf8Name(m_options.ledgerPath.parent_path())); !refusal.empty()) {
        Problem("The ledger line was not saved: " + refusal);
        return;
    }
    if (const std::string error = AppendLedger(m_options.ledgerPath, entry); !error.empty())
        Problem("The ledger line was not saved: " + error);
}

void CSessionRecorder::Backup(int model, const char* kind, const char* extension, const std::uint8_t* bytes, int size)
{
    if (!m_options.backups || !bytes) return;
    // UNKNOWN is the one fallback IsRecordName accepts, so such backups are still pruned.
    std::string name = ModelName(model);
    if (name.empty()) name = "UNKNOWN";
    const std::time_t now = m_wallClock();
    // The backup holds the power-on password: only into a folder of the user's alone.
    if (const std::string refusal = MakePrivateFolder(Utf8Name(m_options.backupsFolder)); !refusal.empty()) {
        Problem("The backup was not saved: " + refusal);
        return;
    }
    // MODEL-stamp as stem and -kind.ext as tail form exactly a Backup record name; FreshName adds
    // -2, -3 on a clash within the same second.
    const std::filesystem::path path =
        FreshName(m_options.backupsFolder, name + "-" + TimeStamp(now), std::string("-") + kind + extension);
    if (const std::string error = WriteFileAtomically(path, bytes, static_cast<std::size_t>(size)); !error.empty()) {
        std::error_code ec;
        std::filesystem::remove(path, ec);   // the empty file that held the name
        Problem("The backup was not saved: " + error);
        return;
    }
    m_lastBackup = path;
    // Pruned after every backup, with that backup's time: the newest 100 always stay, and older
    // ones go after 365 days.
    Prune(m_options.backupsFolder, RecordKind::Backup, kBackupsAlwaysKept, kBackupMaxAgeDays, now);
}

void CSessionRecorder::SaveTrace()
{
    // The whole text of every session in the record is rewritten each time, so the file always
    // holds the complete record.
    const std::string text = m_traces + m_trace.Text();
    const bool named = !m_options.tracePath.empty();
    const bool fresh = m_traceFile.empty();
    // Only an unnamed first save needs the traces folder; a named path's folder is the caller's.
    if (fresh && !named) {
        if (const std::string refusal = MakePrivateFolder(Utf8Name(m_options.tracesFolder)); !refusal.empty()) {
            Problem("The trace was not saved: " + refusal);
            return;
        }
    }
    if (fresh) {
        // The file is named once per record, by the time and operation of its first save.
        m_traceFile = named ? m_options.tracePath
                            : FreshName(m_options.tracesFolder, TimeStamp(m_wallClock()),
                                        std::string("-") + OpName(m_trace.Op()) + ".trace");
    }
    if (const std::string error = WriteFileAtomically(m_traceFile, text.data(), text.size()); !error.empty()) {
        // The claimed placeholder is removed and forgotten, so the next save tries a new name; a
        // named path is kept.
        if (fresh && !named) {
            std::error_code ec;
            std::filesystem::remove(m_traceFile, ec);   // the empty file that held the name
            m_traceFile.clear();
        }
        Problem("The trace was not saved: " + error);
        return;
    }
    // With -1, every trace beyond the newest 20 is removed whatever its age; named saves skip
    // pruning.
    if (!named) Prune(m_options.tracesFolder, RecordKind::Trace, kTracesKept, -1, m_wallClock());
}

}  // namespace k900
