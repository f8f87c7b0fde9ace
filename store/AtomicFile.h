// Files written whole or not at all: the bytes go to a new file beside the
// target, which then replaces it, so a full disk or a crash never leaves a
// half-written backup, trace or ledger behind.
#pragma once

#include <filesystem>
#include <string>

namespace k900 {

// Empty on success, else why the file could not be written. Missing folders
// are made.
std::string WriteFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size);
// Appends one line (a newline is added) and flushes it to the disk; a line
// that cannot be written whole is taken back. Lines appended at the same time
// (threads, programs) never mix.
std::string AppendLine(const std::filesystem::path& path, const std::string& line);

}  // namespace k900
