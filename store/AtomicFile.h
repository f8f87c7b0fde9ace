// Files written whole or not at all: the bytes go to a new file beside the
// target, which then replaces it, so a full disk or a crash never leaves a
// half-written backup, trace or ledger behind. One file per platform:
// AtomicFilePosix.cpp, AtomicFileWin32.cpp (MoveFileExW with replace and
// write-through; ledger lines under LockFileEx).
#pragma once

#include <filesystem>
#include <string>

namespace k900 {

// Who may read a file we write.
enum class FileMode {
    // 0600 whatever the umask: backups, traces and logs hold a whole
    // configuration, the power-on password included.
    Private,
    // What the user chose: a file replaced keeps its mode, a new one gets
    // 0666 less the umask (data files, exports, as the window saves them).
    AsBefore,
};

// Empty on success, else why the file could not be written. Missing folders
// are made. A symbolic link is written through (its target is replaced and
// the link stays); a character device or FIFO (/dev/null, a pipe) is written
// straight, never replaced by a file.
std::string WriteFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size,
                                FileMode mode = FileMode::Private);

// Empty when WriteFileAtomically could write path without making a folder:
// its folder exists and takes new files, or it is a device or FIFO we may
// write. For a check before a long radio session.
std::string CheckWritable(const std::filesystem::path& path);

// Whether the two paths name one file: the same device and inode (through
// symbolic links) when both exist, else the same path once resolved.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether path is a regular file (through symbolic links); else why not.
std::string CheckRegularFile(const std::filesystem::path& path);

// Appends one line (a newline is added) and flushes it to the disk; a line
// that cannot be written whole is taken back. Lines appended at the same time
// (threads, programs) never mix.
std::string AppendLine(const std::filesystem::path& path, const std::string& line);
// Makes path as a new, empty file: 0, EEXIST when a file has that name, or
// why not (an errno value).
int CreateNewFile(const std::filesystem::path& path);

// "PATH: why" for an errno value.
std::string FileProblem(const std::filesystem::path& path, int error);
// Makes the folders above path; empty on success, else why not.
std::string MakeParentFolder(const std::filesystem::path& path);

}  // namespace k900
