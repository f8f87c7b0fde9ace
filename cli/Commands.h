// The subcommands of the k900 command-line tool. Each one is a function from
// its arguments to an exit status; main.cpp lists them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace k900 {
struct FileResult;
class CRadioImage;
}

namespace k900::cli {

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options;   // "--port" -> values

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::string Value(const std::string& name, const std::string& fallback = {}) const;
};

struct Command {
    const char* name;
    const char* usage;     // the arguments, for the help text
    const char* summary;
    std::vector<std::string> options;   // options that take a value ("--port")
    std::vector<std::string> flags;     // options that take none ("--pace")
    int (*run)(const Args& args);
};

// The command's arguments: its options (as "--name VALUE" or "--name=VALUE")
// and flags, and the rest in order. false with a message for an option the
// command does not know, an option without its value or a value given to a
// flag. "--help" is every command's flag; "--" ends the options.
bool ParseArgs(int argc, char** argv, const Command& command, Args& args, std::string& error);

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;       // failed, or (diff) the files differ
constexpr int kExitDiffError = 2;    // diff could not compare, as diff(1)
constexpr int kExitVerifyFailed = 3; // the radio read back does not hold what was written
constexpr int kExitUsage = 64;       // the command line is wrong (EX_USAGE)
constexpr int kExitDataError = 65;   // the input data is wrong (EX_DATAERR)
constexpr int kExitUnknownRadio = 67;      // EX_NOUSER: a units row names a radio the shared store does not know
constexpr int kExitStoreUnreachable = 69;  // EX_UNAVAILABLE: no shared store at the address
constexpr int kExitPasswordRefused = 77;   // EX_NOPERM: the store refused the password (or found none)
constexpr int kExitStoreSchema = 78;       // EX_CONFIG: the store's schema is missing, older or newer
constexpr int kExitCancelled = 130;  // as a shell reports a Ctrl+C

// Every exit status and what it tells the user, for the manual page.
struct ExitStatusMeaning {
    int code;
    const char* meaning;
};
inline constexpr ExitStatusMeaning kExitStatuses[] = {
    {kExitOk, "success"},
    {kExitFailed, "the command failed (the reason is on standard error), or diff or audit found differences"},
    {kExitDiffError, "diff could not compare the two configurations"},
    {kExitVerifyFailed, "write --verify: a radio read back holds other values than were written"},
    {kExitUsage, "the command line was wrong"},
    {kExitDataError, "the input data is wrong"},
    {kExitUnknownRadio, "a units row names a radio the shared store does not know"},
    {kExitStoreUnreachable, "the shared store cannot be reached"},
    {kExitPasswordRefused, "the shared store refused the password, or none was found"},
    {kExitStoreSchema, "the shared store's tables are missing, older (k900 store init) or of a newer program"},
    {kExitCancelled, "interrupted (Ctrl+C or a kill): the radio got its end frame and nothing was saved"},
};

int RunRadioSim(const Args& args);
int RunRead(const Args& args);
int RunWrite(const Args& args);
int RunAlignRead(const Args& args);
int RunAlignWrite(const Args& args);
int RunReport(const Args& args);
int RunExport(const Args& args);
int RunImport(const Args& args);
int RunDiff(const Args& args);
int RunInfo(const Args& args);
int RunLedger(const Args& args);
int RunAudit(const Args& args);
int RunPorts(const Args& args);
int RunChannels(const Args& args);

// A write on several ports, with --all-ports, --repeat or --units: the fleet job.
bool IsFleetWrite(const Args& args);
int RunFleetWrite(const Args& args);

// "k900: <text>" on standard error, each line cut to a readable length.
void PrintError(const std::string& text);
// Lines of a message longer than a screen lose their middle: a value quoted
// from a file may be megabytes long.
std::string ClipMessage(const std::string& text);

// Before the command runs: refuses (after saying why, with kExitUsage) an
// option given twice that takes one value, words the command takes none
// for, and an output that is one of the inputs or another output.
int CheckCommandLine(const Command& command, const Args& args);

// A --units that exists must be a regular file (kExitUsage after saying so).
int CheckUnitsFile(const Args& args);

// "-" and /dev/stdout: standard output.
bool IsStandardOutput(const std::string& path);
// Writes an --output whole (see WriteFileAtomically) or to standard output;
// kExitOk, or kExitFailed after saying why.
int SaveOutput(const std::string& path, const void* bytes, std::size_t size);
int WriteStandardOutput(const void* bytes, std::size_t size);
// Flushes standard output: kExitOk, or kExitFailed after saying why.
int FlushStandardOutput();
// Flushes and closes standard output: a write that failed (a full disk, a
// closed pipe) turns a success into kExitFailed, after saying so.
int FinishStandardOutput(int status);

// "Fail to open this file! PATH: why", for a data or alignment file that was
// refused.
std::string OpenFailure(const std::string& path, const FileResult& result);
// The status for an input file that was refused: kExitDataError when it was
// read and is no configuration (or is a folder), kExitFailed when it could
// not be read.
int InputStatus(const FileResult& result);

// Reads a data file into the image; kExitOk, or the status after saying why
// it was refused.
int OpenDataFile(const std::string& path, CRadioImage& image);

}  // namespace k900::cli
