// read, write, align-read, align-write, audit: one session on the port, driven by
// the same session machine as the windows; the log and a progress indicator
// go to standard error.
#include "Commands.h"
#include "Console.h"
#include "SharedStore.h"

#include "fleet/UnitTable.h"
#include "fleet/Verification.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "link/PortAccess.h"
#include "link/RadioFiles.h"
#include "link/SessionRunner.h"
#include "link/Utf8Path.h"
#include "link/WriteCheck.h"
#include "store/AtomicFile.h"
#include "store/SessionRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace k900::cli {

namespace {

// The window's log texts start lines with "\r\n".
std::string TerminalText(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

class CConsoleSession {
public:
    CConsoleSession(CRadioImage& image, const std::string& port, CSessionRecorder& recorder)
        : m_runner(image, port), m_port(port)
    {
        m_runner.Session().SetObserver(&recorder);
        m_runner.onLog = [this](const std::string& text) {
            EndProgressLine();
            std::fputs(TerminalText(text).c_str(), stderr);
            m_lineOpen = !text.empty() && text.back() != '\n';
        };
        m_runner.onError = [this](const std::string& text, const std::string& caption) {
            EndProgressLine();
            if (m_lineOpen) std::fputc('\n', stderr);
            m_lineOpen = false;
            std::fprintf(stderr, "k900: %s: %s\n", caption.c_str(), text.c_str());
        };
        m_runner.onProgress = [this](int answers, int planned) {
            if (!m_tty || planned <= 0) return;
            if (m_lineOpen) std::fputc('\n', stderr);
            m_lineOpen = false;
            const int width = 40;
            const int filled = std::min(width, answers * width / planned);
            std::fprintf(stderr, "\r[%.*s%*s] %d/%d", filled, "########################################",
                         width - filled, "", answers, planned);
            m_progressShown = true;
        };
    }

    // The exit status: kExitOk when the session completed.
    int Run(CSessionRunner::Kind kind, CRadioImage* readInto = nullptr)
    {
        CSessionRunner::Result result;
        {
            // Ctrl+C and SIGTERM end the session the way the window's Close
            // does (the radio gets its end frame, nothing is saved) instead
            // of killing the tool.
            CConsoleSignals interrupt([this] { m_runner.RequestCancel(); });
            result = m_runner.Run(kind, readInto);
        }
        EndProgressLine();
        if (m_lineOpen) std::fputc('\n', stderr);
        m_lineOpen = false;
        // The window's message does not say what is wrong with the port; a
        // path typed on the command line may be no port at all.
        if (result == CSessionRunner::Result::Refused && m_runner.OpenError() != 0)
            PrintError(m_port + ": " + PortOpenProblem(m_runner.OpenError()));
        switch (result) {
        case CSessionRunner::Result::Done: return kExitOk;
        case CSessionRunner::Result::Cancelled:
            PrintError("cancelled");
            return kExitCancelled;
        default: return kExitFailed;
        }
    }

private:
    void EndProgressLine()
    {
        if (!m_progressShown) return;
        std::fputs("\r\033[K", stderr);
        m_progressShown = false;
    }

    CSessionRunner m_runner;
    std::string m_port;
    bool m_tty = ErrorIsTerminal();
    bool m_lineOpen = false;
    bool m_progressShown = false;
};

// What a command keeps of its sessions: backups unless --no-backup, and the
// trace, where --trace names or in the traces folder. A problem storing them
// is said and the command goes on.
CSessionRecorder Recorder(const Args& args, const std::string& port)
{
    RecorderOptions options;
    options.backups = !args.Has("--no-backup");
    options.tracePath = Utf8Path(args.Value("--trace"));
    options.port = port;
    options.store = SessionStore();
    options.bench = HostName();
    options.operatorName = OperatorName();
    CSessionRecorder recorder(options);
    recorder.onProblem = [](const std::string& text) { PrintError(text); };
    return recorder;
}

// Reads the radio back after a write and compares what it holds with what
// was sent, setting by setting; the differences go to standard error and
// into the trace.
int Verify(const CRadioImage& sent, const std::string& port, CSessionRecorder& recorder)
{
    CRadioImage back;
    CConsoleSession read(back, port, recorder);
    recorder.HoldNextEntry();
    if (const int status = read.Run(CSessionRunner::Kind::VerifyRead, &back); status != kExitOk) {
        FinishVerify(recorder, sent, nullptr);
        return status;
    }
    const std::vector<Difference> differences = FinishVerify(recorder, sent, &back);
    if (differences.empty()) {
        std::fprintf(stderr, "Verified.\n");
        return kExitOk;
    }
    std::string listed;
    for (const std::string& line : DescribeWriteDifferences(differences)) listed += "  " + line + "\n";
    PrintError("Verify failed: the transceiver holds other values than were written:\n" + listed +
               "Write the configuration again; if it fails again, the transceiver needs service.");
    return kExitVerifyFailed;
}

bool NeedPort(const Args& args, std::string& port)
{
    port = args.Value("--port");
    if (port.empty()) PrintError("--port PATH is missing");
    return !port.empty();
}

// The file a read saves must be possible before the radio is read: a folder
// that is missing or closed would otherwise show only after the session.
int NeedOutput(const Args& args, const char* kind, std::string& output)
{
    output = args.Value("--output");
    if (output.empty()) {
        PrintError(std::string("--output ") + kind + " is missing");
        return kExitUsage;
    }
    if (IsStandardOutput(output)) return kExitOk;
    if (const std::string error = CheckWritable(Utf8Path(output)); !error.empty()) {
        PrintError("Fail to save! " + error);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

int RunRead(const Args& args)
{
    std::string port;
    std::string output;
    if (!NeedPort(args, port)) return kExitUsage;
    if (const int status = NeedOutput(args, "FILE.qvd", output); status != kExitOk) return status;
    CRadioImage image;
    CSessionRecorder recorder = Recorder(args, port);
    CConsoleSession session(image, port, recorder);
    if (const int status = session.Run(CSessionRunner::Kind::Read); status != kExitOk) return status;
    return SaveOutput(output, image.ImageData(), kImageSize);
}

int RunWrite(const Args& args)
{
    if (IsFleetWrite(args)) return RunFleetWrite(args);
    std::string port;
    if (!NeedPort(args, port)) return kExitUsage;
    if (args.positional.size() != 1) {
        PrintError("give one FILE.qvd to write");
        return kExitUsage;
    }
    CRadioImage image;
    if (const int status = OpenDataFile(args.positional[0], image); status != kExitOk) return status;
    CSessionRecorder recorder = Recorder(args, port);
    CConsoleSession session(image, port, recorder);
    const int status = session.Run(CSessionRunner::Kind::Write);
    if (status != kExitOk || !args.Has("--verify")) return status;
    return Verify(image, port, recorder);
}

int RunAlignRead(const Args& args)
{
    std::string port;
    std::string output;
    if (!NeedPort(args, port)) return kExitUsage;
    if (const int status = NeedOutput(args, "FILE.qva", output); status != kExitOk) return status;
    CRadioImage image;
    CSessionRecorder recorder = Recorder(args, port);
    CConsoleSession session(image, port, recorder);
    if (const int status = session.Run(CSessionRunner::Kind::AlignmentRead); status != kExitOk) return status;
    std::fprintf(stderr, "Model %s, firmware 1.%x\n", ModelName(image.radioModel).c_str(),
                 image.radioFirmware);
    return SaveOutput(output, image.alignment.data(), kAlignmentSize);
}

int RunAlignWrite(const Args& args)
{
    std::string port;
    if (!NeedPort(args, port)) return kExitUsage;
    if (args.positional.size() != 1) {
        PrintError("give one FILE.qva to write");
        return kExitUsage;
    }
    std::array<std::uint8_t, kAlignmentSize> block{};
    const FileResult file = ReadAlignmentFile(args.positional[0], block);
    if (!file.ok) {
        PrintError(OpenFailure(args.positional[0], file));
        return InputStatus(file);
    }
    // The firmware check needs the radio's firmware byte: an alignment read
    // first, as the Program Window does before the Alignment Window opens.
    CRadioImage image;
    CSessionRecorder recorder = Recorder(args, port);
    {
        CConsoleSession read(image, port, recorder);
        if (const int status = read.Run(CSessionRunner::Kind::AlignmentRead); status != kExitOk) return status;
    }
    image.alignment = block;
    CConsoleSession write(image, port, recorder);
    if (const int status = write.Run(CSessionRunner::Kind::AlignmentWrite); status != kExitOk) return status;
    std::fprintf(stderr, "Alignment written\n");
    return kExitOk;
}

// Reads the radio and compares it with the reference, setting by setting,
// leaving out the unit settings (--ignore, or the columns of --units).
int RunAudit(const Args& args)
{
    std::string port;
    if (!NeedPort(args, port)) return kExitUsage;
    if (args.positional.size() != 1) {
        PrintError("give one REFERENCE.qvd to compare with");
        return kExitUsage;
    }
    if (const int status = CheckUnitsFile(args); status != kExitOk) return status;
    CRadioImage reference;
    if (const int status = OpenDataFile(args.positional[0], reference); status != kExitOk) return status;
    std::set<std::string> ignored;
    if (const auto it = args.options.find("--ignore"); it != args.options.end())
        ignored.insert(it->second.begin(), it->second.end());
    for (const std::string& name : UnknownSettings(reference, ignored)) {
        PrintError("--ignore: " + name + " is no setting of " + args.positional[0]);
        return kExitUsage;
    }
    if (args.Has("--units")) {
        CUnitTable units;
        std::string error;
        bool unreadable = false;
        if (!units.Load(Utf8Path(args.Value("--units")), error, &unreadable)) {
            PrintError(error);
            return unreadable ? kExitFailed : kExitDataError;
        }
        ignored.insert(units.Names().begin(), units.Names().end());
    }
    CRadioImage radio;
    CSessionRecorder recorder = Recorder(args, port);
    recorder.HoldNextEntry();
    CConsoleSession session(radio, port, recorder);
    if (const int status = session.Run(CSessionRunner::Kind::Read); status != kExitOk) {
        RecordCheck(recorder, "audit", false, {});
        return status;
    }
    const std::vector<Difference> differences = AuditDifferences(reference, radio, ignored);
    RecordCheck(recorder, "audit", true, differences);
    for (const Difference& d : differences)
        std::printf("%s: radio %s, reference %s\n", d.name.c_str(), d.after.c_str(), d.before.c_str());
    if (differences.empty()) {
        std::fprintf(stderr, "The radio matches %s.\n", args.positional[0].c_str());
        return kExitOk;
    }
    std::fprintf(stderr, "The radio differs from %s in %zu settings.\n", args.positional[0].c_str(),
                 differences.size());
    return kExitFailed;
}

}  // namespace k900::cli
