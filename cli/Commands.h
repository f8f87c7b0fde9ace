// The subcommands of the k900 command-line tool. Each one is a function from
// its arguments to an exit status; main.cpp lists them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace k900 {
struct FileResult;
}

namespace k900::cli {

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options;   // "--port" -> values

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::string Value(const std::string& name, const std::string& fallback = {}) const;
};

// Options that take no value; every other option takes the next argument.
// false with a message when an option lacks its value.
bool ParseArgs(int argc, char** argv, const std::vector<std::string>& flags, Args& args, std::string& error);

struct Command {
    const char* name;
    const char* usage;     // the arguments, for the help text
    const char* summary;
    std::vector<std::string> flags;
    int (*run)(const Args& args);
};

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitCancelled = 130;   // as a shell reports a Ctrl+C

int RunRadioSim(const Args& args);
int RunRead(const Args& args);
int RunWrite(const Args& args);
int RunAlignRead(const Args& args);
int RunAlignWrite(const Args& args);
int RunReport(const Args& args);

// "k900: <text>" on standard error.
void PrintError(const std::string& text);

// "Fail to open this file! PATH: why", for a data or alignment file that was
// refused.
std::string OpenFailure(const std::string& path, const FileResult& result);

}  // namespace k900::cli
