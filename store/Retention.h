// Records kept in a folder, oldest removed. Only names of exactly the form
// the program gives its records are ever removed, ordered by their time
// stamp; anything else a user keeps there (even "My radio-20000101-000000.qvd")
// is left alone.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace k900 {

// "20261213-064000" for a time, local time zone.
std::string TimeStamp(std::time_t when);

// The records the program names itself:
//   Backup: MODEL-YYYYmmdd-HHMMSS[-N]-read.qvd, -write.qvd, -align-read.qva
//           or -align-write.qva (MODEL a model's name, or UNKNOWN);
//   Trace:  YYYYmmdd-HHMMSS[-N]-OPERATION.trace.
enum class RecordKind { Backup, Trace };

// True when name is one of the kind's; stamp gets its YYYYmmdd-HHMMSS.
bool IsRecordName(RecordKind kind, const std::string& name, std::string* stamp = nullptr);

// Keeps the newest keep records of the kind; of the others, removes those
// older than maxAgeDays (all of them when maxAgeDays < 0).
void Prune(const std::filesystem::path& folder, RecordKind kind, int keep, int maxAgeDays, std::time_t now);

// folder/(stem + tail), or with "-2", "-3", ... between them when that file
// exists already (the folder is made by the caller, see PrivateFolder.h). The name is taken at once (an empty file holds it), so
// that two callers never get the same; a caller that then cannot write the
// file removes it.
std::filesystem::path FreshName(const std::filesystem::path& folder, const std::string& stem, const std::string& tail);

}  // namespace k900
