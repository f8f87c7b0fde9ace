// What every command's line must be before the command runs, and how its
// outputs are written: the checks here come before any file or port is
// opened, so a wrong command line never touches a radio or a file.
#include "Commands.h"
#include "CommandSyntax.h"

#include "link/RadioFiles.h"
#include "link/Utf8Path.h"
#include "store/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace k900::cli {

namespace {

// The options whose value names a file the command writes, and those that
// name a file it reads (besides its FILE arguments).
constexpr const char* kOutputOptions[] = {"--output", "--trace"};
constexpr const char* kInputOptions[] = {"--import", "--units"};

constexpr std::size_t kLongestMessageLine = 400;

// Where a value or name from a file is quoted whole, a line of a message may
// be megabytes long: keep its start and end.
std::string ClipLine(const std::string& line)
{
    if (line.size() <= kLongestMessageLine) return line;
    std::size_t head = kLongestMessageLine - 100;
    std::size_t tail = line.size() - 60;
    // Whole UTF-8 characters only.
    while (head > 0 && (static_cast<unsigned char>(line[head]) & 0xC0) == 0x80) --head;
    while (tail < line.size() && (static_cast<unsigned char>(line[tail]) & 0xC0) == 0x80) ++tail;
    return line.substr(0, head) + " [" + std::to_string(tail - head) + " bytes left out] " + line.substr(tail);
}

}  // namespace

std::string ClipMessage(const std::string& text)
{
    std::string out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out += ClipLine(text.substr(at, end - at));
        if (end < text.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

bool IsStandardOutput(const std::string& path)
{
    return path == "-" || path == "/dev/stdout";
}

int CheckCommandLine(const Command& command, const Args& args)
{
    const CommandSyntax syntax = ReadSyntax(command);
    for (const auto& [name, values] : args.options) {
        const auto option = std::find_if(syntax.options.begin(), syntax.options.end(),
                                         [&](const OptionSyntax& o) { return o.name == name; });
        const bool takesValue = option != syntax.options.end() && option->kind != "flag";
        if (takesValue && values.size() > 1 && !option->repeatable) {
            PrintError("option " + name + " is given more than once");
            return kExitUsage;
        }
    }
    if (args.positional.size() > syntax.arguments.size()) {
        PrintError("unexpected word " + (args.positional[syntax.arguments.size()]) + " for " + command.name);
        return kExitUsage;
    }

    // An output must not replace an input (the data file overwritten by
    // its CSV) nor another output.
    std::vector<std::string> inputs = args.positional;
    for (const char* option : kInputOptions)
        if (const auto it = args.options.find(option); it != args.options.end())
            inputs.insert(inputs.end(), it->second.begin(), it->second.end());
    std::vector<std::pair<std::string, std::string>> outputs;
    for (const char* option : kOutputOptions)
        if (const auto it = args.options.find(option); it != args.options.end())
            for (const std::string& path : it->second)
                if (!path.empty() && !IsStandardOutput(path)) outputs.emplace_back(option, path);
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        const auto& [option, path] = outputs[o];
        // A device such as /dev/null may take several outputs.
        if (CheckRegularFile(Utf8Path(path)).empty() || !std::filesystem::exists(Utf8Path(path))) {
            for (const std::string& input : inputs) {
                if (input.empty() || !SameFile(Utf8Path(path), Utf8Path(input))) continue;
                PrintError(option + " " + (path) + " is the input " + (input) +
                           ": it would be overwritten; choose another name");
                return kExitUsage;
            }
            for (std::size_t other = o + 1; other < outputs.size(); ++other) {
                if (!SameFile(Utf8Path(path), Utf8Path(outputs[other].second))) continue;
                PrintError(option + " and " + outputs[other].first + " name the same file " + (path));
                return kExitUsage;
            }
        }
    }
    return kExitOk;
}

int SaveOutput(const std::string& path, const void* bytes, std::size_t size)
{
    if (IsStandardOutput(path)) return WriteStandardOutput(bytes, size);
    std::string error = CheckWritable(Utf8Path(path));
    if (error.empty()) error = WriteFileAtomically(Utf8Path(path), bytes, size, FileMode::AsBefore);
    if (error.empty()) return kExitOk;
    PrintError("Fail to save! " + error);
    return kExitFailed;
}

namespace {

// Says once why standard output failed: the error flag is cleared, so the
// last flush does not say it again.
int StandardOutputFailed(int error)
{
    PrintError(std::string("standard output: ") + std::strerror(error ? error : EIO));
    std::clearerr(stdout);
    return kExitFailed;
}

}  // namespace

int WriteStandardOutput(const void* bytes, std::size_t size)
{
    errno = 0;
    if (size == 0 || std::fwrite(bytes, 1, size, stdout) == size) return kExitOk;
    return StandardOutputFailed(errno);
}

int FlushStandardOutput()
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitOk;
    return StandardOutputFailed(errno);
}

int FinishStandardOutput(int status)
{
    bool failed = FlushStandardOutput() != kExitOk;
    errno = 0;
    if (std::fclose(stdout) != 0 && !failed) {
        StandardOutputFailed(errno);
        failed = true;
    }
    return failed && status == kExitOk ? kExitFailed : status;
}

int CheckUnitsFile(const Args& args)
{
    if (!args.Has("--units")) return kExitOk;
    const std::string path = args.Value("--units");
    // A FIFO or device would hang the reading, a folder reads as nothing.
    std::error_code ec;
    if (!std::filesystem::exists(Utf8Path(path), ec)) return kExitOk;   // said when it is read
    if (const std::string error = CheckRegularFile(Utf8Path(path)); !error.empty()) {
        PrintError("--units takes a units file: " + error);
        return kExitUsage;
    }
    return kExitOk;
}

int InputStatus(const FileResult& result)
{
    // A file that was read but is no configuration, or a folder given as a
    // file, is bad input; a file that could not be opened is a failure.
    if (result.opened || result.error == EISDIR) return kExitDataError;
    return kExitFailed;
}

}  // namespace k900::cli
