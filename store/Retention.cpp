/*
 * Names, recognises and thins out the dated records the program writes into a folder. FreshName
 * claims a name by creating the file where it can, so two writers in the same second get different
 * names. IsRecordName accepts only names of that same shape, and Prune relies on it to choose what
 * it may delete, ordering by the stamp in the name rather than by file times. TimeStamp and
 * StampTime convert between a time and the fixed-width stamp, both in local time.
 */
#include "Retention.h"

#include "AtomicFile.h"
#include "image/Models.h"
#include "link/Utf8Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace k900 {

// Local time, so StampTime, which reads the stamp back through mktime, gets the same moment; the
// 15 characters fit easily in 32.
std::string TimeStamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

namespace {

struct Dated {
    std::filesystem::path path;
    std::string stamp;   // YYYYmmdd-HHMMSS: orders as the time does
};

// Parses the first 15 characters back into a local time; false when fewer than six numbers are
// read or mktime cannot represent the result. Prune passes only stamps that IsRecordName took from
// a matching name, so widths need no check here.
bool StampTime(const std::string& stamp, std::time_t& when)
{
    std::tm t{};
    if (std::sscanf(stamp.c_str(), "%4d%2d%2d-%2d%2d%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec) != 6)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // -1 lets mktime decide whether daylight saving applied, so a stamp written in summer converts
    // to the hour it names.
    t.tm_isdst = -1;
    when = std::mktime(&t);
    return when != -1;
}

bool Digits(const std::string& text, std::size_t from, std::size_t count)
{
    // Checked first, so the loop never indexes past the end; a name too short for the stamp fails
    // here.
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "YYYYmmdd-HHMMSS[-N]-" at from; the position after it, or npos.
std::size_t AfterStamp(const std::string& name, std::size_t from)
{
    // The size test guards the read of name[from + 15].
    if (!Digits(name, from, 8) || name.size() <= from + 15 || name[from + 8] != '-' || !Digits(name, from + 9, 6) ||
        name[from + 15] != '-')
        return std::string::npos;
    std::size_t at = from + 16;
    // The "-2", "-3", ... that FreshName adds to a name taken already.
    std::size_t digits = at;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // Example: in 20261213-064000-2-read.qvd the counter 2 and its dash are skipped, giving 18; in
    // 20261213-064000-read.qvd no digit follows and 16 stays. A counter starting with 0 is not one
    // FreshName makes, so it stays in the tail, which then matches no record ending.
    if (digits > at && digits < name.size() && name[digits] == '-' && name[at] != '0') at = digits + 1;
    return at;
}

bool OneOf(const std::string& text, std::initializer_list<const char*> choices)
{
    for (const char* choice : choices)
        if (text == choice) return true;
    return false;
}

}  // namespace

bool IsRecordName(RecordKind kind, const std::string& name, std::string* stamp)
{
    std::size_t from = 0;
    if (kind == RecordKind::Backup) {
        const std::size_t dash = name.find('-');
        if (dash == std::string::npos) return false;
        const std::string model = name.substr(0, dash);
        bool known = model == "UNKNOWN";
        // Models are tried from 0 up until ModelName gives an empty name; a prefix that is neither
        // a model nor UNKNOWN means the file is no backup.
        for (int m = 0; !known && !ModelName(m).empty(); ++m) known = model == ModelName(m);
        if (!known) return false;
        from = dash + 1;
    }
    const std::size_t rest = AfterStamp(name, from);
    if (rest == std::string::npos) return false;
    const std::string tail = name.substr(rest);
    const bool ours = kind == RecordKind::Backup
                          ? OneOf(tail, {"read.qvd", "write.qvd", "align-read.qva", "align-write.qva"})
                          : OneOf(tail, {"read.trace", "write.trace", "align-read.trace", "align-write.trace",
                                         "identify.trace"});
    // The stamp is handed out only on a match, so Prune never sorts by a half-parsed name.
    if (ours && stamp) *stamp = name.substr(from, 15);
    return ours;
}

void Prune(const std::filesystem::path& folder, RecordKind kind, int keep, int maxAgeDays, std::time_t now)
{
    std::vector<Dated> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string stamp;
        // Symlinks and anything but a regular file are never candidates, even with a matching
        // name; errors land in ec and the entry is passed over.
        if (entry.is_symlink(ec) || !entry.is_regular_file(ec) ||
            !IsRecordName(kind, Utf8Name(entry.path().filename()), &stamp))
            continue;
        files.push_back({entry.path(), stamp});
    }
    // Newest first: fixed-width stamps sort as strings the way their times do, so the first keep
    // entries are the newest.
    std::sort(files.begin(), files.end(), [](const Dated& a, const Dated& b) { return a.stamp > b.stamp; });
    // Example: 365 days is now minus 365 × 86400 seconds; a negative maxAgeDays is clamped to 0
    // here, but the test below then removes everything past keep.
    const std::time_t oldest = now - static_cast<std::time_t>(std::max(maxAgeDays, 0)) * 24 * 3600;
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < files.size(); ++i) {
        std::time_t when = 0;
        // A stamp that cannot be converted keeps its file unless maxAgeDays is negative.
        if (maxAgeDays < 0 || (StampTime(files[i].stamp, when) && when < oldest))
            std::filesystem::remove(files[i].path, ec);
    }
}

std::filesystem::path FreshName(const std::filesystem::path& folder, const std::string& stem, const std::string& tail)
{
    // The name is taken by creating the file: sessions on several ports (and
    // programs) that store in the same second must never pick the same one.
    std::filesystem::path path = folder / (stem + tail);
    // Numbering starts at 2, so the second file of a stem in one second is stem-2 plus tail, the
    // counter form AfterStamp skips.
    for (int n = 2;; ++n) {
        const int error = CreateNewFile(path);
        if (error == 0) return path;
        // A folder that cannot take files: the write says why.
        if (error != EEXIST) return path;
        path = folder / (stem + "-" + std::to_string(n) + tail);
    }
}

}  // namespace k900
