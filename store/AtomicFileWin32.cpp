/*
 * Writes files on Windows so that the name ends up pointing either at the old content or at the
 * whole new one. KindOf first sorts the target into missing, folder, device or plain file. Devices
 * and pipes are written where they are. Anything else is written to a uniquely named temporary
 * beside the target, with write-through, flushed, and then swapped in by ReplaceFileW or
 * MoveFileExW. The file also has checks for writability and regular files, a file identity
 * comparison, a locked line append that rolls back on failure, and exclusive creation. Failures
 * come back as FileProblem text built from errno values mapped from Win32 codes; empty text means
 * success.
 */
#include "AtomicFile.h"

#include "link/OwnerOnlyWin32.h"
#include "link/Utf8Path.h"
#include "link/WideText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace k900 {

namespace {

namespace fs = std::filesystem;

// Maps the thread's last Win32 error to an errno and falls back to EIO when the mapping gives 0,
// so a failure never reads as success. Call it before any other API call, such as CloseHandle, can
// replace the last error.
int LastErrno()
{
    const int error = ErrnoFromWin32(::GetLastError());
    return error == 0 ? EIO : error;
}

fs::path FolderOf(const fs::path& path)
{
    // A bare name such as "out.bin" has no parent path, so its folder is the current one, ".".
    return path.has_parent_path() ? path.parent_path() : fs::path(L".");
}

bool WriteAll(HANDLE file, const void* bytes, std::size_t size)
{
    const char* data = static_cast<const char*>(bytes);
    while (size > 0) {
        DWORD n = 0;
        // WriteFile takes a DWORD count, so writes go in pieces of at most 1 MiB (1 << 20 bytes);
        // 3.5 MiB goes as 1, 1, 1 and 0.5 MiB, or in more steps after short writes.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        // A write that reports success but moved zero bytes counts as a failure; otherwise the
        // loop would never end.
        if (!::WriteFile(file, data, chunk, &n, nullptr) || n == 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// What a path names, without changing it: a folder, a device or pipe (NUL,
// \\.\pipe\...), which is written where it is, or a plain file.
enum class Kind { Missing, Folder, Device, File };

// Opens with no access rights and with backup semantics, so folders open too and nothing is
// changed. Any failure to open, access denied included, yields Missing, and the Win32 reason goes
// to error.
Kind KindOf(const fs::path& path, DWORD* error = nullptr)
{
    HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error) *error = ::GetLastError();
        return Kind::Missing;
    }
    Kind kind = Kind::File;
    BY_HANDLE_FILE_INFORMATION info{};
    // Any handle that is not on disk (a character device or a pipe) is a Device, whatever else it
    // reports.
    if (::GetFileType(file) != FILE_TYPE_DISK) kind = Kind::Device;
    else if (::GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        kind = Kind::Folder;
    ::CloseHandle(file);
    return kind;
}

// Opens the existing target without truncating it and writes from its start. A device or pipe
// cannot be renamed over, so this is the route for those.
std::string WriteStraight(const fs::path& path, const void* bytes, std::size_t size)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileProblem(path, LastErrno());
    const bool written = WriteAll(file, bytes, size);
    // The error is captured before CloseHandle, which could overwrite the last error.
    const int error = written ? 0 : LastErrno();
    ::CloseHandle(file);
    return written ? std::string() : FileProblem(path, error);
}

}  // namespace

// The new file is written through to the disk beside the old one and then
// takes its place in one step. A private file gets an access list for this
// user alone; a replaced data file keeps the old one's list and attributes
// (ReplaceFileW), as a POSIX replace keeps the mode.
std::string WriteFileAtomically(const fs::path& path, const void* bytes, std::size_t size, FileMode mode)
{
    // A device is written in place and a folder is refused with EISDIR. Missing and File both go
    // on to the temporary file route.
    const Kind kind = KindOf(path);
    if (kind == Kind::Device) return WriteStraight(path, bytes, size);
    if (kind == Kind::Folder) return FileProblem(path, EISDIR);
    if (std::string error = MakeParentFolder(path); !error.empty()) return error;
    // The counter is static and atomic, so threads of one process never pick the same suffix, and
    // the process id keeps processes apart. The first temporary for cfg.json in process 4242 is
    // cfg.json.k900-4242-0.
    static std::atomic<unsigned> counter{0};
    COwnerOnly ownerOnly;
    // A private file needs the owner-only security attributes; when they cannot be built, the
    // write fails with EACCES before anything is created.
    if (mode == FileMode::Private && !ownerOnly.Attributes()) return FileProblem(path, EACCES);
    HANDLE file = INVALID_HANDLE_VALUE;
    fs::path temporary;
    // Up to 100 names are tried. Only ERROR_FILE_EXISTS, a name already taken (for example one
    // left behind by a crash), moves on to the next counter value; any other error ends the loop
    // at once.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path;
        temporary += L".k900-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        // Share mode 0 keeps every other opener away from the temporary while it is being written.
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0,
                             mode == FileMode::Private ? ownerOnly.Attributes() : nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return FileProblem(path, LastErrno());
    // The data is flushed before the swap, so the name never points at content that is not yet on
    // disk.
    bool written = WriteAll(file, bytes, size) && ::FlushFileBuffers(file);
    int error = written ? 0 : LastErrno();
    ::CloseHandle(file);
    if (written) {
        // ReplaceFileW is used only for AsBefore when the target already existed as a file; it
        // carries over the old file's access list and attributes. A new file, or a private one, is
        // moved into place instead, so the private temporary keeps its owner-only list.
        const bool keepOld = mode == FileMode::AsBefore && kind == Kind::File;
        written = keepOld ? ::ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH,
                                           nullptr, nullptr)
                          : ::MoveFileExW(temporary.c_str(), path.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!written) error = LastErrno();
    }
    // On any failure the temporary is removed, and the target keeps its old content.
    if (!written) {
        ::DeleteFileW(temporary.c_str());
        return FileProblem(path, error);
    }
    return {};
}

// Devices are probed by opening them for writing. Files and missing names are judged by trying to
// create a probe file in their folder, so an existing file's own attributes are not looked at.
std::string CheckWritable(const fs::path& path)
{
    DWORD error = 0;
    switch (KindOf(path, &error)) {
    case Kind::Folder: return FileProblem(path, EISDIR);
    case Kind::Device: {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return FileProblem(path, LastErrno());
        ::CloseHandle(file);
        return {};
    }
    case Kind::File:
    case Kind::Missing: break;
    }
    // Said of the file asked for, as a failed write would say it. Only
    // making a file there tells whether the folder's access list allows it.
    const fs::path folder = FolderOf(path);
    const Kind folderKind = KindOf(folder, &error);
    // When the folder cannot be opened, its Win32 reason is reported against the path that was
    // asked about.
    if (folderKind == Kind::Missing) return FileProblem(path, ErrnoFromWin32(error));
    if (folderKind != Kind::Folder) return FileProblem(path, ENOTDIR);
    // The probe's name carries the process id. FILE_FLAG_DELETE_ON_CLOSE removes it when the
    // handle closes, so a successful check leaves nothing behind.
    const fs::path probe = folder / (L".k900-check-" + std::to_wstring(::GetCurrentProcessId()));
    HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // ERROR_FILE_EXISTS means a file could have been created there and the name was merely taken,
    // so it counts as writable.
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return FileProblem(path, LastErrno());
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return {};
}

// The same volume and file index: one file, whichever name or link led to it.
bool SameFile(const fs::path& a, const fs::path& b)
{
    // Opens with no access rights and with backup semantics, so the identity of a folder can be
    // read too.
    auto identity = [](const fs::path& path, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool known = ::GetFileInformationByHandle(file, &info);
        ::CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION ia{};
    BY_HANDLE_FILE_INFORMATION ib{};
    const bool hasA = identity(a, ia);
    const bool hasB = identity(b, ib);
    // When both paths exist, they name one file exactly when the volume serial and the 64-bit file
    // index, high and low halves, all match.
    if (hasA && hasB)
        return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
               ia.nFileIndexLow == ib.nFileIndexLow;
    // When only one of the two exists, they cannot be the same file.
    if (hasA || hasB) return false;
    // Neither exists yet: the same name once resolved, in any case.
    std::error_code ea, eb;
    // weakly_canonical resolves the part of the path that exists and normalises the rest; if
    // either path fails to resolve, the answer is false.
    std::wstring ra = fs::weakly_canonical(a, ea).wstring();
    std::wstring rb = fs::weakly_canonical(b, eb).wstring();
    if (ea || eb) return false;
    ::CharLowerBuffW(ra.data(), static_cast<DWORD>(ra.size()));
    ::CharLowerBuffW(rb.data(), static_cast<DWORD>(rb.size()));
    // Both names are lowercased before comparing, so C:\Data\A.TXT and c:\data\a.txt compare
    // equal.
    return ra == rb;
}

// Empty when the path is an existing plain file. A device or pipe gets a message of its own
// instead of an errno text.
std::string CheckRegularFile(const fs::path& path)
{
    DWORD error = 0;
    switch (KindOf(path, &error)) {
    case Kind::Missing: return FileProblem(path, ErrnoFromWin32(error));
    case Kind::Folder: return FileProblem(path, EISDIR);
    case Kind::Device: return Utf8Name(path) + ": not a regular file";
    case Kind::File: break;
    }
    return {};
}

std::string AppendLine(const std::filesystem::path& path, const std::string& line)
{
    if (std::string error = MakeParentFolder(path); !error.empty()) return error;
    // OPEN_ALWAYS creates the file when it is missing. Full sharing lets readers and other
    // appenders open it while this handle holds it.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileProblem(path, ErrnoFromWin32(::GetLastError()));
    // One writer at a time, between threads and programs alike (each open
    // has its own lock), so that a line that fails can be taken back whole.
    OVERLAPPED whole{};
    // The lock covers the whole 64-bit range and waits until it is granted. The lock is taken per
    // handle, so threads of this same process also wait for each other.
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        const int error = ErrnoFromWin32(::GetLastError());
        ::CloseHandle(file);
        return FileProblem(path, error);
    }
    // The size is read only under the lock, so it is the end left by the last writer that
    // finished.
    LARGE_INTEGER before{};
    ::GetFileSizeEx(file, &before);
    std::string text = line + "\n";
    // A line cut short earlier (a crash, a full disk) is ended first, so
    // that it never swallows this one.
    char last = '\n';
    DWORD got = 0;
    OVERLAPPED at{};
    // The offset of the last byte is split into low and high 32 bits. For an empty file this would
    // be -1, but the size > 0 test below skips the read.
    at.Offset = static_cast<DWORD>((before.QuadPart - 1) & 0xffffffff);
    at.OffsetHigh = static_cast<DWORD>((before.QuadPart - 1) >> 32);
    // If the file ends in "abc" with no newline, the text becomes "\n" + line + "\n", so the
    // earlier fragment and this line stay on separate lines.
    if (before.QuadPart > 0 && ::ReadFile(file, &last, 1, &got, &at) && got == 1 && last != '\n') text.insert(0, "\n");
    LARGE_INTEGER end{};
    end.QuadPart = before.QuadPart;
    DWORD put = 0;
    // Writes at the explicit end offset. A short write (put below the text size) fails like an
    // error, and the data must be flushed before it counts as written.
    const bool written = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) &&
                         ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) &&
                         put == text.size() && ::FlushFileBuffers(file);
    const int error = written ? 0 : ErrnoFromWin32(::GetLastError());
    // On failure the file is cut back to its size before the write, which removes any part of the
    // line that got in, and the truncation is flushed.
    if (!written && ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file))
        ::FlushFileBuffers(file);
    ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    ::CloseHandle(file);
    // A failure that left no Win32 code is still reported, as EIO.
    return written ? std::string() : FileProblem(path, error == 0 ? EIO : error);
}

int CreateNewFile(const std::filesystem::path& path)
{
    // CREATE_NEW fails if the name already exists, so a 0 return means this call made the file.
    // Otherwise it returns the mapped errno.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ErrnoFromWin32(::GetLastError());
    ::CloseHandle(file);
    return 0;
}

}  // namespace k900
