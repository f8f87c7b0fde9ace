#include "SessionRecorder.h"

#include "AtomicFile.h"
#include "Retention.h"
#include "XdgFolders.h"
#include "image/Models.h"

#include <chrono>

namespace k900 {

namespace {

long long SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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
    if (m_options.backupsFolder.empty()) m_options.backupsFolder = BackupsFolder();
    if (m_options.tracesFolder.empty()) m_options.tracesFolder = TracesFolder();
}

void CSessionRecorder::NewRecord()
{
    m_traces.clear();
    m_trace.Clear();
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
        if (m_trace.Started()) m_traces += m_trace.Text();
        m_trace.SetHeading(m_options.port, Readable(m_wallClock()));
    }
    m_trace.OnSessionEvent(event);
    if (event.type == Type::Sending) {
        if (m_trace.Op() == SessionOp::AlignmentWrite) Backup(event.model, "align-write", ".qva", event.bytes, event.size);
        else Backup(event.model, "write", ".qvd", event.bytes, event.size);
    } else if (event.type == Type::Ended) {
        if (event.outcome == SessionOutcome::ReadDone) Backup(event.model, "read", ".qvd", event.bytes, event.size);
        if (event.outcome == SessionOutcome::AlignmentRead)
            Backup(event.model, "align-read", ".qva", event.bytes, event.size);
        SaveTrace();
    }
}

void CSessionRecorder::Backup(int model, const char* kind, const char* extension, const std::uint8_t* bytes, int size)
{
    if (!m_options.backups || !bytes) return;
    std::string name = ModelName(model);
    if (name.empty()) name = "UNKNOWN";
    const std::time_t now = m_wallClock();
    const std::filesystem::path path =
        FreshName(m_options.backupsFolder, name + "-" + TimeStamp(now), std::string("-") + kind + extension);
    if (const std::string error = WriteFileAtomically(path, bytes, static_cast<std::size_t>(size)); !error.empty()) {
        Problem("The backup was not saved: " + error);
        return;
    }
    m_lastBackup = path;
    Prune(m_options.backupsFolder, {".qvd", ".qva"}, kBackupsAlwaysKept, kBackupMaxAgeDays, now);
}

void CSessionRecorder::SaveTrace()
{
    const std::string text = m_traces + m_trace.Text();
    const bool named = !m_options.tracePath.empty();
    if (m_traceFile.empty()) {
        m_traceFile = named ? m_options.tracePath
                            : FreshName(m_options.tracesFolder, TimeStamp(m_wallClock()),
                                        std::string("-") + OpName(m_trace.Op()) + ".trace");
    }
    if (const std::string error = WriteFileAtomically(m_traceFile, text.data(), text.size()); !error.empty()) {
        Problem("The trace was not saved: " + error);
        return;
    }
    if (!named) Prune(m_options.tracesFolder, {".trace"}, kTracesKept, -1, m_wallClock());
}

}  // namespace k900
