#include "CommandSyntax.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace k900::cli {

namespace {

bool IsOption(const std::string& token)
{
    return token.size() > 2 && token.compare(0, 2, "--") == 0;
}

// The words of a usage text without the brackets that mark optional parts;
// "..." (the part before may be given again) stays a word of its own.
std::vector<std::string> UsageWords(const std::string& usage)
{
    std::string plain;
    for (char c : usage) plain += (c == '[' || c == ']' || c == '\n' || c == '\t') ? ' ' : c;
    std::istringstream in(plain);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        if (w != "|") words.push_back(w);
    return words;
}

std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string ValueKind(const std::string& option, const std::string& placeholder)
{
    if (option == "--port") return "port";
    std::string extensions;
    bool anyFile = false;
    std::istringstream alternatives(placeholder);
    for (std::string alt; std::getline(alternatives, alt, '|');) {
        while (alt.size() > 3 && alt.compare(alt.size() - 3, 3, "...") == 0) alt.resize(alt.size() - 3);
        if (alt == "DIR" || alt == "FOLDER") return "dir";
        if (alt == "FILE" || alt == "TRACE") {
            anyFile = true;
            continue;
        }
        // NAME.ext (FILE.qvd, UNITS.csv, REFERENCE.qvd): a file with that extension.
        const auto dot = alt.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == alt.size()) continue;
        const auto isName = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
        const auto isExtension = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
        if (!std::all_of(alt.begin(), alt.begin() + static_cast<std::ptrdiff_t>(dot), isName) ||
            !std::all_of(alt.begin() + static_cast<std::ptrdiff_t>(dot) + 1, alt.end(), isExtension))
            continue;
        if (!extensions.empty()) extensions += ',';
        extensions += alt.substr(dot + 1);
    }
    if (anyFile) return "file";
    if (!extensions.empty()) return "file:" + extensions;
    return "value";
}

CommandSyntax ReadSyntax(const Command& command)
{
    CommandSyntax syntax{command.name, OneLine(command.summary), OneLine(command.usage), {}, {}};
    std::vector<std::string> words;
    std::set<std::string> repeated;   // options marked "..." or named again
    std::set<std::string> named;
    for (const std::string& w : UsageWords(command.usage)) {
        if (w != "...") {
            words.push_back(w);
            if (IsOption(w) && !named.insert(w).second) repeated.insert(w);
            continue;
        }
        // "[--ignore SETTING]..." and "--port PATH --port PATH ...": the option before.
        for (std::size_t back = words.size(); back-- > 0 && back + 2 >= words.size();)
            if (IsOption(words[back])) repeated.insert(words[back]);
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (!IsOption(w)) {
            syntax.arguments.push_back({{}, w, ValueKind({}, w)});
            continue;
        }
        // An option the usage names again (another form of the command) is one option.
        const bool seen = std::any_of(syntax.options.begin(), syntax.options.end(),
                                      [&](const OptionSyntax& o) { return o.name == w; });
        // The parser's rule: an option takes the next word unless it is a flag.
        const bool flag = std::find(command.flags.begin(), command.flags.end(), w) != command.flags.end() ||
                          i + 1 >= words.size() || IsOption(words[i + 1]);
        if (flag) {
            if (!seen) syntax.options.push_back({w, {}, "flag", repeated.count(w) != 0});
        } else {
            if (!seen) syntax.options.push_back({w, words[i + 1], ValueKind(w, words[i + 1]), repeated.count(w) != 0});
            ++i;
        }
    }
    syntax.options.push_back({"--help", {}, "flag"});
    return syntax;
}

void PrintCompletionTable(std::FILE* to, std::span<const Command> commands)
{
    std::fprintf(to, "global\t--help\nglobal\t--version\nglobal\t--byte-map\n");
    for (const ExitStatusMeaning& status : kExitStatuses) std::fprintf(to, "status\t%d\t%s\n", status.code, status.meaning);
    for (const Command& c : commands) {
        const CommandSyntax s = ReadSyntax(c);
        std::fprintf(to, "command\t%s\t%s\t%s\n", s.name.c_str(), s.summary.c_str(), s.usage.c_str());
        // "-" for a flag's value: no field is empty, for shells that split on tabs.
        for (const OptionSyntax& o : s.options)
            std::fprintf(to, "option\t%s\t%s\t%s\t%s\n", s.name.c_str(), o.name.c_str(),
                         o.placeholder.empty() ? "-" : o.placeholder.c_str(), o.kind.c_str());
        for (const OptionSyntax& a : s.arguments)
            std::fprintf(to, "argument\t%s\t%s\t%s\n", s.name.c_str(), a.placeholder.c_str(), a.kind.c_str());
    }
}

}  // namespace k900::cli
