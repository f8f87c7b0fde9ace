// Records kept in a folder, oldest removed: files named
// "<anything>-YYYYmmdd-HHMMSS<rest>" are ordered by that time; other files
// are never touched.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace k900 {

// "20261213-064000" for a time, local time zone.
std::string TimeStamp(std::time_t when);

// Keeps the newest keep files with one of the extensions; of the others,
// removes those older than maxAgeDays (all of them when maxAgeDays < 0).
void Prune(const std::filesystem::path& folder, const std::vector<std::string>& extensions, int keep,
           int maxAgeDays, std::time_t now);

// folder/(stem + tail), or with "-2", "-3", ... between them when that file
// exists already. The name is taken at once (an empty file holds it), so
// that two callers never get the same; a caller that then cannot write the
// file removes it.
std::filesystem::path FreshName(const std::filesystem::path& folder, const std::string& stem, const std::string& tail);

}  // namespace k900
