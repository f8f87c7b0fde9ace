// Keeps the record of radio sessions, the same way for the windows and the
// command line: a backup of what every complete read brought in and of what
// every write is about to send (the alignment block too, the one thing a
// dealer cannot make again), the trace of the line, and a line in the
// programming ledger for every session that reached a radio (one frame
// came back at the least). Attach it to a
// session as its observer; several sessions in a row (a write and the read
// that verifies it) go into one trace. Nothing it fails to store stops a
// session: the problem is told through onProblem.
#pragma once

#include "Ledger.h"
#include "RecordStore.h"
#include "link/SessionTrace.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace k900 {

struct RecorderOptions {
    bool backups = true;
    std::filesystem::path backupsFolder;   // empty: BackupsFolder()
    std::filesystem::path tracesFolder;    // empty: TracesFolder()
    std::filesystem::path tracePath;       // a trace asked for by name; empty: one in the traces folder
    std::string port;
    bool ledger = true;
    std::filesystem::path ledgerPath;      // empty: LedgerPath()
    // A shared store takes the ledger lines (and the bytes that moved)
    // instead of the ledger file; backups and traces stay local.
    std::shared_ptr<IRecordStore> store;
    std::string bench;
    std::string operatorName;
};

constexpr int kBackupsAlwaysKept = 100;
constexpr int kBackupMaxAgeDays = 365;
constexpr int kTracesKept = 20;

class CSessionRecorder : public ISessionObserver {
public:
    explicit CSessionRecorder(RecorderOptions options, std::function<long long()> nowMs = {},
                              std::function<std::time_t()> wallClock = {});

    void OnSessionEvent(const SessionEvent& event) override;

    // The port the next sessions use, for the trace's heading.
    void SetPort(const std::string& port) { m_options.port = port; }
    // The next session starts a record (trace file) of its own; until then
    // sessions go on adding to the one record (a write and its verification).
    void NewRecord();
    // Lines of the caller's in the trace (what a verification found), saved at once.
    void Note(const std::vector<std::string>& lines);

    // The unit values the next sessions' ledger lines name (line 0: none).
    void SetUnit(int line, std::vector<std::pair<std::string, std::string>> values);
    // The store's job (and radio) the next sessions work on; a verify's
    // line then ends the job: done when it found the radio as written.
    void SetJob(std::int64_t job, std::string take, std::int64_t radio);
    // The ledger line of the next session is held back instead of written:
    // a verify or an audit knows its result only after comparing what the
    // read brought in. TakeHeldEntry gives it (nothing when no session
    // ran); AddToLedger writes it, or any other entry.
    void HoldNextEntry() { m_holdNext = true; m_held.reset(); }
    std::optional<LedgerEntry> TakeHeldEntry();
    void AddToLedger(const LedgerEntry& entry);
    // The ledger line of the last session (also when it was held back).
    const std::optional<LedgerEntry>& LastEntry() const { return m_last; }

    // A backup or the trace could not be stored: why.
    std::function<void(const std::string&)> onProblem;

    // The traces of the sessions so far.
    std::string TraceText() const { return m_traces + m_trace.Text(); }
    const std::filesystem::path& TraceFile() const { return m_traceFile; }
    const std::filesystem::path& LastBackup() const { return m_lastBackup; }

private:
    void Backup(int model, const char* kind, const char* extension, const std::uint8_t* bytes, int size);
    void SaveTrace();
    void Problem(const std::string& text);
    void Ledger(const SessionEvent& ended);

    RecorderOptions m_options;
    std::function<std::time_t()> m_wallClock;
    CSessionTrace m_trace;
    std::string m_traces;        // of the sessions before the one running
    std::filesystem::path m_traceFile;
    std::filesystem::path m_lastBackup;
    LedgerEntry m_entry;         // of the session running
    bool m_reachedRadio = false; // a frame came back in the session running
    int m_unitLine = 0;
    std::vector<std::pair<std::string, std::string>> m_unit;
    bool m_holdNext = false;
    std::optional<LedgerEntry> m_held;
    std::optional<LedgerEntry> m_last;
    std::vector<std::uint8_t> m_bytes;   // what the session running moved
    std::int64_t m_job = 0;
    std::string m_take;
    std::int64_t m_radio = 0;
};

}  // namespace k900
