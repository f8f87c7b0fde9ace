/*
 * Keeps the ledger as one JSON object per line. Entries become single lines with ordered keys and
 * are parsed back, and times are written as local ISO 8601 with their UTC offset and read back.
 * Lines are appended through AppendLine; reading goes through the whole file and applies the
 * filter. UtcSeconds gives timegm's arithmetic without depending on it, and is used both to work
 * out the local offset and to apply a parsed one.
 */
#include "Ledger.h"

#include "AtomicFile.h"
#include "XdgFolders.h"
#include "link/Utf8Path.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace k900 {

using Json = nlohmann::ordered_json;

namespace {

// Seconds since the epoch of a time given in UTC fields, as timegm counts
// them (fields beyond their range carry over).
std::time_t UtcSeconds(const std::tm& t)
{
    // Months out of range carry into the year. tm_mon 13 becomes month 1 of the next year; tm_mon
    // -1 gives -1 / 12 = 0 and -1 % 12 = -1, which is then turned into month 11 of the previous
    // year.
    long long year = t.tm_year + 1900LL + t.tm_mon / 12;
    int month = t.tm_mon % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    // Days from 1970-01-01 to the first of the month (proleptic Gregorian).
    const long long y = month < 2 ? year - 1 : year;
    // Years are counted from March, so a leap day falls at the end of a year, in 400-year eras of
    // 146097 days. Subtracting 399 makes the division floor for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long m = month + 1;
    // Day of the year counted from March 1: March gives (153*0+2)/5 = 0, and January (m = 1) gives
    // (153*10+2)/5 = 306.
    const long long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 gives y 1969, era 4, yearOfEra 369 and dayOfYear 306, so dayOfEra is 135080 and
    // days = 584388 + 135080 - 719468 = 0.
    const long long days = era * 146097 + dayOfEra - 719468 + (t.tm_mday - 1);
    return static_cast<std::time_t>(days * 86400 + t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec);
}

}  // namespace

std::filesystem::path LedgerPath()
{
    return DataFolder() / "ledger.jsonl";
}

std::string LedgerTime(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // The local time's distance from UTC.
    const long offset = static_cast<long>(UtcSeconds(local) - when);
    // The offset's size is used and its sign is written separately, so -19800 becomes "-05:30".
    const int minutes = static_cast<int>((offset < 0 ? -offset : offset) / 60 % (24 * 60));
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return std::string(text) + zone;
}

namespace {

// Digits at the places '9' marks in the pattern, the pattern's other
// characters as they are: sscanf alone would take "-1" for an hour.
bool Matches(const std::string& text, std::size_t at, const char* pattern)
{
    // Fails as soon as the text runs out before the pattern does.
    for (std::size_t i = 0; pattern[i]; ++i, ++at) {
        if (at >= text.size()) return false;
        const char c = text[at];
        if (pattern[i] == '9' ? (c < '0' || c > '9') : c != pattern[i]) return false;
    }
    return true;
}

int Number(const std::string& text, std::size_t at, std::size_t count)
{
    // Called only on digits that Matches has already checked, so stoi gets only digits.
    return std::stoi(text.substr(at, count));
}

}  // namespace

bool ParseLedgerTime(const std::string& text, std::time_t& when)
{
    std::tm t{};
    if (!Matches(text, 0, "9999-99-99")) return false;
    t.tm_year = Number(text, 0, 4);
    t.tm_mon = Number(text, 5, 2);
    t.tm_mday = Number(text, 8, 2);
    std::size_t at = 10;
    // The time part is optional and may follow a 'T' or a space; seconds are optional within it.
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        if (!Matches(text, at + 1, "99:99")) return false;
        t.tm_hour = Number(text, at + 1, 2);
        t.tm_min = Number(text, at + 4, 2);
        at += 1 + 5;
        if (at < text.size() && text[at] == ':') {
            if (!Matches(text, at + 1, "99")) return false;
            t.tm_sec = Number(text, at + 1, 2);
            at += 3;
        }
    }
    // Whatever follows is the zone. It must be empty, "Z" or exactly six characters like "+01:00",
    // so trailing text makes the parse fail.
    const std::string zone = text.substr(at);
    // Any month accepts day 31, and the later carry-over turns 02-31 into a day in March; 60
    // seconds is accepted.
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 60)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // With no zone the fields are local time. tm_isdst -1 lets mktime decide daylight saving, and
    // -1 is mktime's failure value.
    if (zone.empty()) {
        t.tm_isdst = -1;
        when = std::mktime(&t);
        return when != -1;
    }
    long offset = 0;
    if (zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Matches(zone, 1, "99:99")) return false;
        const int h = Number(zone, 1, 2);
        const int m = Number(zone, 4, 2);
        if (h > 23 || m > 59) return false;
        offset = (zone[0] == '-' ? -1 : 1) * (h * 3600L + m * 60L);
    }
    // The zone offset is taken off the fields as UTC: 06:40+01:00 gives 05:40 UTC.
    when = UtcSeconds(t) - offset;
    return true;
}

std::string LedgerLine(const LedgerEntry& entry)
{
    // ordered_json keeps keys in insertion order, so every line lists them in the order written
    // here.
    Json line;
    line["time"] = LedgerTime(entry.time);
    line["port"] = entry.port;
    line["operation"] = entry.operation;
    line["model"] = entry.model;
    line["firmware"] = entry.firmware;
    line["sha256"] = entry.sha256;
    // unitLine 0 stands for "no unit values", and that is written as a null unit.
    if (entry.unitLine > 0) {
        Json values = Json::object();
        for (const auto& [name, value] : entry.unit) values[name] = value;
        line["unit"] = {{"line", entry.unitLine}, {"values", values}};
    } else {
        line["unit"] = nullptr;
    }
    line["result"] = entry.result;
    line["details"] = entry.details;
    // Names and values from a units file may hold any byte: never let one
    // stop the line from being written.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ParseLedgerLine(const std::string& text, LedgerEntry& entry)
{
    // Parsing is done without exceptions; bad JSON comes back as a discarded value.
    const Json line = Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) return false;
    const auto str = [&line](const char* key, std::string& into) {
        const auto it = line.find(key);
        if (it == line.end() || !it->is_string()) return false;
        into = it->get<std::string>();
        return true;
    };
    LedgerEntry e;
    std::string time;
    // Only time, operation and result are required. The other string fields stay empty when they
    // are absent or not strings.
    if (!str("time", time) || !ParseLedgerTime(time, e.time) || !str("operation", e.operation) ||
        !str("result", e.result))
        return false;
    str("port", e.port);
    str("model", e.model);
    str("firmware", e.firmware);
    str("sha256", e.sha256);
    if (const auto unit = line.find("unit"); unit != line.end() && unit->is_object()) {
        const auto number = unit->find("line");
        const auto values = unit->find("values");
        if (number != unit->end() && number->is_number_integer()) e.unitLine = number->get<int>();
        if (values != unit->end() && values->is_object())
            for (const auto& [name, value] : values->items())
                e.unit.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
    if (const auto details = line.find("details"); details != line.end() && details->is_array())
        for (const auto& d : *details)
            if (d.is_string()) e.details.push_back(d.get<std::string>());
    // The caller's entry is replaced only on success; a failed parse leaves it as it was.
    entry = std::move(e);
    return true;
}

std::string AppendLedger(const std::filesystem::path& path, const LedgerEntry& entry)
{
    return AppendLine(path, LedgerLine(entry));
}

bool ReadLedger(const std::filesystem::path& path, const LedgerFilter& filter, std::vector<LedgerEntry>& entries,
                int& skipped, std::string& error)
{
    entries.clear();
    skipped = 0;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing ledger is read as empty, with no error.
    if (status.type() == std::filesystem::file_type::not_found) return true;
    // A folder opens and reads as nothing: it would pass for an empty ledger.
    if (status.type() != std::filesystem::file_type::regular) {
        error = path.string() + (ec ? ": " + ec.message()
                                     : status.type() == std::filesystem::file_type::directory
                                           ? ": is a folder, not a ledger file"
                                           : ": not a regular file");
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = Utf8Name(path) + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    while (std::getline(in, text)) {
        // Blank lines are passed over and are not counted in skipped.
        if (text.empty()) continue;
        LedgerEntry entry;
        if (!ParseLedgerLine(text, entry)) {
            ++skipped;
            continue;
        }
        // since 0 turns the time filter off; an entry at exactly since is kept.
        if (filter.since && entry.time < filter.since) continue;
        if (!filter.port.empty() && entry.port != filter.port) continue;
        entries.push_back(std::move(entry));
    }
    // getline also stops at a normal end of file, so only bad() marks a read error.
    if (in.bad()) {
        error = Utf8Name(path) + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

}  // namespace k900
