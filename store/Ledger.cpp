#include "Ledger.h"

#include "AtomicFile.h"
#include "XdgFolders.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace k900 {

using Json = nlohmann::ordered_json;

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
    const long offset = local.tm_gmtoff;
    const int minutes = static_cast<int>((offset < 0 ? -offset : offset) / 60 % (24 * 60));
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return std::string(text) + zone;
}

bool ParseLedgerTime(const std::string& text, std::time_t& when)
{
    std::tm t{};
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &t.tm_year, &t.tm_mon, &t.tm_mday, &used) != 3 || used != 10)
        return false;
    std::size_t at = 10;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        int hm = 0;
        if (std::sscanf(text.c_str() + at + 1, "%2d:%2d%n", &t.tm_hour, &t.tm_min, &hm) != 2 || hm != 5) return false;
        at += 1 + 5;
        if (at < text.size() && text[at] == ':') {
            int s = 0;
            if (std::sscanf(text.c_str() + at + 1, "%2d%n", &t.tm_sec, &s) != 1 || s != 2) return false;
            at += 3;
        }
    }
    const std::string zone = text.substr(at);
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 60)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    if (zone.empty()) {
        t.tm_isdst = -1;
        when = std::mktime(&t);
        return when != -1;
    }
    long offset = 0;
    if (zone != "Z") {
        int h = 0, m = 0, n = 0;
        if ((zone[0] != '+' && zone[0] != '-') || std::sscanf(zone.c_str() + 1, "%2d:%2d%n", &h, &m, &n) != 2 ||
            n != 5 || zone.size() != 6)
            return false;
        offset = (zone[0] == '-' ? -1 : 1) * (h * 3600L + m * 60L);
    }
    when = timegm(&t) - offset;
    return true;
}

std::string LedgerLine(const LedgerEntry& entry)
{
    Json line;
    line["time"] = LedgerTime(entry.time);
    line["port"] = entry.port;
    line["operation"] = entry.operation;
    line["model"] = entry.model;
    line["firmware"] = entry.firmware;
    line["sha256"] = entry.sha256;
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
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        LedgerEntry entry;
        if (!ParseLedgerLine(text, entry)) {
            ++skipped;
            continue;
        }
        if (filter.since && entry.time < filter.since) continue;
        if (!filter.port.empty() && entry.port != filter.port) continue;
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace k900
