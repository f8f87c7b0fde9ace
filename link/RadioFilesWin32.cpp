/*
 * Win32 file operations for RadioFiles with the same results as the POSIX ones: ReadFileBytes
 * reads 4096-byte chunks until end of file or past the limit. WriteFileReplacing creates a new
 * temporary file with a process- and call-unique name, flushes it and moves it over the target.
 * Every Win32 error is turned into an errno value by ErrnoFromWin32, so callers can treat both
 * platforms alike. RegularFileSize reads the size from the file's attributes.
 */
#include "RadioFiles.h"

#include "WideText.h"

#include <atomic>

namespace k900 {

namespace {

// Opened for reading by others too, as a POSIX open would be.
HANDLE OpenForReading(const std::string& path)
{
    // UTF-8 paths are widened first, so names outside the local code page open.
    return ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

FileResult ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    FileResult result;
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = ErrnoFromWin32(::GetLastError());
        return result;
    }
    bytes.clear();
    std::uint8_t chunk[4096];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &n, nullptr)) {
            result.error = ErrnoFromWin32(::GetLastError());
            ::CloseHandle(file);
            return result;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Up to 4096 bytes beyond the limit may be kept, as in the POSIX version.
        if (bytes.size() > limit) break;   // enough to know it is too long
    }
    ::CloseHandle(file);
    result.opened = true;
    result.ok = true;
    return result;
}

// The new file is written through to the disk beside the old one, then
// replaces it in one step (MoveFileExW with replace and write-through).
FileResult WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    static std::atomic<unsigned> counter{0};
    FileResult result;
    const std::wstring target = WideFromUtf8(path);
    const std::wstring temp =
        target + L".k900-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    // CREATE_NEW fails if the name already exists; share mode 0 keeps other openers out while it
    // is written.
    HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = ErrnoFromWin32(::GetLastError());
        return result;
    }
    std::size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        // Writes go in pieces of at most 1 MiB, so the count always fits a DWORD; a 9600-byte
        // image takes one call.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
        if (!::WriteFile(file, data + done, chunk, &n, nullptr) || n == 0) {
            result.error = ErrnoFromWin32(::GetLastError());
            // A failure that maps to no errno, or a write of 0 bytes, is reported as EIO.
            if (result.error == 0) result.error = EIO;
            break;
        }
        done += n;
    }
    // The temporary file's buffers are flushed and its handle closed before the move, so no open
    // handle is left on it.
    if (result.error == 0 && !::FlushFileBuffers(file)) result.error = ErrnoFromWin32(::GetLastError());
    ::CloseHandle(file);
    if (result.error == 0 &&
        !::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result.error = ErrnoFromWin32(::GetLastError());
    // On failure the temporary file is deleted and the target is left untouched.
    if (result.error != 0) {
        ::DeleteFileW(temp.c_str());
        return result;
    }
    result.opened = true;
    result.ok = true;
    return result;
}

bool RegularFileSize(const std::string& path, std::uintmax_t& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Directories and device paths give false, like a file that cannot be examined.
    if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    // The size comes in two 32-bit halves: a high part of 1 and a low part of 0 make 4294967296.
    size = (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

}  // namespace k900
