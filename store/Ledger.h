// The programming ledger: one JSON line for every write, read, verify and
// audit of a radio, in $XDG_DATA_HOME/k900/ledger.jsonl, so that a dealer can
// say which radio got which configuration, when, and with which unit values.
// Lines are only ever appended, each with one write(2), so that several
// sessions (and programs) can add to it at the same time.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace k900 {

struct LedgerEntry {
    std::time_t time = 0;
    std::string port;
    std::string operation;    // "write", "read", "verify", "audit", "align-read", "align-write"
    std::string model;        // "QV30DB"; empty when no radio said
    std::string firmware;     // "1.19"; empty when no radio said
    std::string sha256;       // of the image (or alignment block) sent or read; empty when none moved
    int unitLine = 0;         // the line of the units file the unit values came from; 0: none
    std::vector<std::pair<std::string, std::string>> unit;   // setting name, value
    std::string result;       // "ok", or what went wrong: "failed", "model mismatch", "differs", ...
    std::vector<std::string> details;   // the settings that differ, the reason of a failure
};

std::filesystem::path LedgerPath();   // <data>/k900/ledger.jsonl

// One line of JSON (no newline), and back; false for a line that is no entry.
std::string LedgerLine(const LedgerEntry& entry);
bool ParseLedgerLine(const std::string& line, LedgerEntry& entry);

// "2026-12-13T06:40:00+01:00", local time with its offset; and back (false
// when the text is no such time). Also takes "2026-12-13", "2026-12-13 06:40"
// and "2026-12-13T06:40:00" as local times, for --since.
std::string LedgerTime(std::time_t when);
bool ParseLedgerTime(const std::string& text, std::time_t& when);

// Appends the entry; empty on success, else why it was not stored.
std::string AppendLedger(const std::filesystem::path& path, const LedgerEntry& entry);

struct LedgerFilter {
    std::time_t since = 0;    // entries at or after this time; 0: all
    std::string port;         // only this port; empty: all
};

// The entries of the ledger that pass the filter, oldest first. A missing
// ledger is an empty one; lines that are no entry are counted in skipped.
// false with the reason when the file cannot be read.
bool ReadLedger(const std::filesystem::path& path, const LedgerFilter& filter, std::vector<LedgerEntry>& entries,
                int& skipped, std::string& error);

}  // namespace k900
