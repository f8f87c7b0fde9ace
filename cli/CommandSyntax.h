// What each command takes, read from its usage text and its flags. The shell
// completions and the manual page are made from this, so a command added to
// the table needs no edit anywhere else.
#pragma once

#include "Commands.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace k900::cli {

struct OptionSyntax {
    std::string name;          // "--port"
    std::string placeholder;   // "PATH"; empty for a flag
    std::string kind;          // see ValueKind; "flag" for a flag
    bool repeatable = false;   // the usage names it twice or marks it "..."
};

struct CommandSyntax {
    std::string name;
    std::string summary;
    std::string usage;                      // on one line
    std::vector<OptionSyntax> options;      // in usage order, then --help
    std::vector<OptionSyntax> arguments;    // positional: placeholder and kind
};

// What a value is, for completion: "port" (a serial port), "file:qvd" or
// "file:qvd,qva" (files by extension: the placeholder is NAME.ext), "file"
// (FILE, TRACE), "dir" (DIR, FOLDER), or "value" (typed).
std::string ValueKind(const std::string& option, const std::string& placeholder);

CommandSyntax ReadSyntax(const Command& command);

// One line per fact, fields separated by tabs:
//   command  NAME  SUMMARY  USAGE
//   option   NAME  --OPTION  PLACEHOLDER ("-" for a flag)  KIND
//   argument NAME  PLACEHOLDER  KIND
//   global   --OPTION
//   status   CODE  MEANING
void PrintCompletionTable(std::FILE* to, std::span<const Command> commands);

}  // namespace k900::cli
