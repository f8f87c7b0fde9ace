// k900: the programmer on the command line, and the virtual radio.
#include "Commands.h"
#include "CommandSyntax.h"
#include "Console.h"
#include "SharedStore.h"

#include "image/ByteMap.h"
#include "link/RadioFiles.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace k900::cli {

namespace {

// Each entry gives the command name, its usage text, its one-line summary, the options that take a
// value, the flags that take none, and the function that runs it. PrintUsage lists the commands in
// this order, and main matches the first argument against these names in this order. ParseArgs
// rejects any option that the entry does not list, except "--help", which every command accepts.
const Command kCommands[] = {
    {"radio-sim", "[--model N] [--firmware HEX] [--load FILE.qvd] [--save FILE.qvd] [--pace] [--name NAME]\n"
                  "          [--drop K]... [--corrupt K]... [--late K:MS]... [--store-wrong ADDRESS]... [--unplug-after K]\n"
                  "          [--replay TRACE] [--quiet]",
     "serve the cable protocol as a radio on a pseudo-terminal",
     {"--model", "--firmware", "--load", "--save", "--name", "--drop", "--corrupt", "--late", "--store-wrong",
      "--unplug-after", "--replay"},
     {"--pace", "--quiet"}, RunRadioSim},
    {"read", "--port PATH --output FILE.qvd [--trace FILE] [--no-backup] [--store URL]", "read a radio's configuration into a data file",
     {"--port", "--output", "--trace", "--store"}, {"--no-backup"}, RunRead},
    {"write", "--port PATH FILE.qvd [--verify] [--trace FILE] [--no-backup]\n"
              "          --port PATH --port PATH ... | --all-ports | --port PATH --repeat [--count N]\n"
              "          [--units UNITS.csv] [--store URL]",
     "write a data file to a radio (and read it back to check it), or to many at once or one after another",
     {"--port", "--trace", "--units", "--count", "--store"}, {"--no-backup", "--verify", "--all-ports", "--repeat"}, RunWrite},
    {"align-read", "--port PATH --output FILE.qva [--trace FILE] [--no-backup] [--store URL]",
     "read a radio's alignment block into an alignment file", {"--port", "--output", "--trace", "--store"}, {"--no-backup"},
     RunAlignRead},
    {"align-write", "--port PATH FILE.qva [--trace FILE] [--no-backup] [--store URL]", "write an alignment file to a radio",
     {"--port", "--trace", "--store"}, {"--no-backup"}, RunAlignWrite},
    {"audit", "--port PATH REFERENCE.qvd [--ignore SETTING]... [--units UNITS.csv] [--trace FILE] [--no-backup]\n          [--store URL]",
     "read a radio and list the settings in which it differs from a reference",
     {"--port", "--ignore", "--units", "--trace", "--store"}, {"--no-backup"}, RunAudit},
    {"ledger", "[--since TIME] [--port PATH] [--store URL]", "list the radio operations of the ledger", {"--since", "--port", "--store"}, {},
     RunLedger},
    {"report", "FILE.qvd --output FILE.pdf", "write the configuration report of a data file as PDF", {"--output"}, {},
     RunReport},
    {"info", "FILE.qvd", "show a data file's model, band, firmware, groups and signaling types", {}, {}, RunInfo},
    {"export", "FILE.qvd [--output FILE.json]", "write a data file's configuration as JSON (standard output without --output)",
     {"--output"}, {}, RunExport},
    {"import", "FILE.json --output FILE.qvd", "build a data file from a JSON configuration, checking every value",
     {"--output"}, {}, RunImport},
    {"diff", "A B [--json] [--area AREA]... [--no-unowned]",
     "list the settings that differ between two configurations (.qvd or .json)", {"--area"}, {"--json", "--no-unowned"},
     RunDiff},
    {"channels", "FILE.qvd [--format plan|chirp] [--import FILE.csv] [--group N] [--skip-unfit]\n"
                 "          [--output FILE.csv|FILE.qvd]",
     "write a data file's channels as CSV (our plan or CHIRP's layout), or (--import) a data file with the channels "
     "of a CSV plan or a CHIRP list",
     {"--output", "--import", "--format", "--group"}, {"--skip-unfit"}, RunChannels},
    {"ports", "", "list the serial ports, with the /dev/serial/by-id names of their cables", {}, {}, RunPorts},
    {"store", "init|import [--store URL]",
     "make or update the tables of a shared store (init), or copy this PC's backups and ledger into it (import)",
     {"--store"}, {}, RunStore},
    {"job", "add REFERENCE.qvd|NAME [--units UNITS.csv] [--bench NAME] [--store URL]\n"
            "          list [--store URL]",
     "add jobs for the benches of a shared store (a units row's radio column names a radio), or list them",
     {"--units", "--bench", "--store"}, {}, RunJob},
    {"radio", "list [--store URL]\n          history UNIT [--store URL]\n"
              "          restore UNIT --version N [--bench NAME] [--store URL]",
     "the radios of a shared store, one radio's history, or a job that writes an earlier configuration back",
     {"--version", "--bench", "--store"}, {}, RunRadio},
    {"bench", "--name NAME --port PATH ... | --all-ports [--lease SECONDS] [--no-backup] [--store URL]",
     "take the shared store's jobs for the radios that are connected to this bench's ports, one after another",
     {"--name", "--port", "--lease", "--store"}, {"--all-ports", "--no-backup"}, RunBench},
};

// The commands that record radio sessions, in the chosen store.
bool Records(const Command& command)
{
    // Matched by strcmp against command.name. Only these commands get PrepareSessionStore before
    // they run.
    static const char* const recording[] = {"read", "write", "align-read", "align-write", "audit", "ledger"};
    return std::any_of(std::begin(recording), std::end(recording),
                       [&command](const char* name) { return !std::strcmp(name, command.name); });
}

// Prints in two passes. The first gives one line per command, with the name padded to 12 columns
// before its summary. The second gives the full usage of each command; usages that span several
// lines carry their own newline and indent.
void PrintUsage(std::FILE* to)
{
    std::fprintf(to, "usage: k900 COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const Command& c : kCommands) std::fprintf(to, "  %-12s %s\n", c.name, c.summary);
    std::fprintf(to, "\n");
    for (const Command& c : kCommands) std::fprintf(to, "k900 %s %s\n", c.name, c.usage);
}

}  // namespace

// Returns the last value given, so "--count 3 --count 5" yields "5". A flag yields "1", because
// ParseArgs stores that for it. The fallback is returned when the option was never given.
std::string Args::Value(const std::string& name, const std::string& fallback) const
{
    const auto it = options.find(name);
    return it == options.end() || it->second.empty() ? fallback : it->second.back();
}

// argv here starts after the command name. Arguments are read left to right: repeated options
// append to their list, and positional arguments keep their order. The parse stops with a message
// at the first unknown option, flag given a value, or option missing its value. args keeps
// whatever was stored before that point.
bool ParseArgs(int argc, char** argv, const Command& command, Args& args, std::string& error)
{
    const auto known = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-", an empty argument and anything after "--" are positional, so a file name
        // that starts with '-' can follow "--".
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            args.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // With no '=', eq is npos and name becomes the whole argument.
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        // "--help" counts as a flag for every command, so "--help=x" is rejected like any flag
        // given a value.
        if (name == "--help" || known(command.flags, name)) {
            if (eq != std::string::npos) {
                error = "option " + name + " takes no value";
                return false;
            }
            args.options[name].push_back("1");
        } else if (known(command.options, name)) {
            if (eq != std::string::npos) {
                args.options[name].push_back(a.substr(eq + 1));
            } else if (i + 1 < argc) {
                // The next argument is taken even if it starts with '-': "--output -x" stores "-x"
                // as the value.
                args.options[name].push_back(argv[++i]);
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
        } else {
            error = "unknown option " + name + " for " + command.name;
            return false;
        }
    }
    return true;
}

// Every error line goes to stderr with the "k900: " prefix, after ClipMessage has processed the
// text.
void PrintError(const std::string& text)
{
    std::fprintf(stderr, "k900: %s\n", ClipMessage(text).c_str());
}

// The file's own reason takes precedence over the errno text. With neither, the message ends at
// the path.
std::string OpenFailure(const std::string& path, const FileResult& result)
{
    std::string text = "Fail to open this file! " + path;
    if (!result.reason.empty()) text += ": " + result.reason;
    else if (result.error) text += std::string(": ") + std::strerror(result.error);
    return text;
}

// Returns kExitOk when the file was read. Otherwise it prints the failure and returns the status
// that InputStatus derives from the result.
int OpenDataFile(const std::string& path, CRadioImage& image)
{
    const FileResult file = ReadImageFile(path, image);
    if (file.ok) return kExitOk;
    PrintError(OpenFailure(path, file));
    return InputStatus(file);
}

}  // namespace k900::cli

int main(int argc, char** argv)
{
    using namespace k900::cli;
    // From here on, argc and argv are the ones CCommandLine supplies, not the process's own.
    CCommandLine commandLine(argc, argv);
    argc = commandLine.Count();
    argv = commandLine.Values();
    // "k900 --no-backup COMMAND ..." is "k900 COMMAND --no-backup ...".
    std::vector<char*> arguments(argv, argv + argc);
    // rotate over positions 1 to 3 swaps the first two words after the program name. For example,
    // "k900 --no-backup read --port X" becomes "k900 read --no-backup --port X". argc >= 3 ensures
    // there is a command to move forward, and argv then points into the local vector, which lives
    // until main returns.
    if (argc >= 3 && !std::strcmp(argv[1], "--no-backup")) {
        std::rotate(arguments.begin() + 1, arguments.begin() + 2, arguments.begin() + 3);
        argv = arguments.data();
    }
    // With no command at all, the usage goes to stderr with kExitUsage. When help is asked for, it
    // goes to stdout and the exit is ok.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? kExitUsage : FinishStandardOutput(kExitOk);
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("k900 %s\n", K900_VERSION);
        return FinishStandardOutput(kExitOk);
    }
    // For the shell completions and the manual page (see CommandSyntax.h).
    if (!std::strcmp(argv[1], "--completion-table")) {
        PrintCompletionTable(stdout, kCommands);
        return FinishStandardOutput(kExitOk);
    }
    // For the maintainer's guide (doc/DEVELOPING.md): the byte map from the catalogue.
    if (!std::strcmp(argv[1], "--byte-map")) {
        std::fputs(k900::ByteMapTable().c_str(), stdout);
        return FinishStandardOutput(kExitOk);
    }
    // Linear search over kCommands; an argument matching no name falls through to the
    // unknown-command error below.
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        Args args;
        std::string error;
        // argv + 2 skips the program name and the command name.
        if (!ParseArgs(argc - 2, argv + 2, c, args, error)) {
            PrintError(error);
            std::fprintf(stderr, "usage: k900 %s %s\n", c.name, c.usage);
            return kExitUsage;
        }
        // Help is checked only after parsing, so an unknown option still fails first. Help does
        // take precedence over what CheckCommandLine would reject, such as a missing required
        // option.
        if (args.Has("--help")) {
            std::printf("usage: k900 %s %s\n%s\n", c.name, c.usage, c.summary);
            return FinishStandardOutput(kExitOk);
        }
        // On a rejected command line, its usage line follows on stderr and its status is returned
        // unchanged.
        if (const int status = CheckCommandLine(c, args); status != kExitOk) {
            std::fprintf(stderr, "usage: k900 %s %s\n", c.name, c.usage);
            return status;
        }
        // The store is prepared only after the command line has passed, so a malformed command
        // never reaches the store.
        if (Records(c))
            if (const int status = PrepareSessionStore(args); status != kExitOk) return FinishStandardOutput(status);
        return FinishStandardOutput(c.run(args));
    }
    // The full usage follows on stderr, since the name matched no entry.
    PrintError(std::string("unknown command ") + argv[1]);
    PrintUsage(stderr);
    return kExitUsage;
}
