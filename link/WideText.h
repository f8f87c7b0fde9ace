// UTF-8 and Windows' UTF-16, for the Windows files of the platform seams.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

#include <windows.h>

namespace k900 {

inline std::wstring WideFromUtf8(std::string_view text)
{
    // Empty input returns at once rather than asking the API to measure zero bytes.
    if (text.empty()) return {};
    // The first call, with no buffer, measures the UTF-16 length; the second fills a string of
    // exactly that size. A failed measure (0) yields an empty string.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

inline std::string Utf8FromWide(std::wstring_view wide)
{
    if (wide.empty()) return {};
    // Same two-call pattern in reverse: measure the UTF-8 byte count, then convert into a buffer
    // of that size.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                              nullptr);
    return text;
}

// The errno value nearest to a Windows error, for the messages that the
// POSIX build words with strerror.
inline int ErrnoFromWin32(DWORD error)
{
    // Any code not listed falls to EIO, so every failure gives a nonzero errno, and only
    // ERROR_SUCCESS gives 0.
    switch (error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

// The system's text for an error number (GetLastError), without its full stop.
inline std::string SystemErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the message and stores its pointer
    // through the cast &text, which is why it is released with LocalFree.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    if (text) ::LocalFree(text);
    // System messages end in a full stop and a line break, so all trailing CR, LF, spaces and full
    // stops are stripped: "Text.\r\n" becomes "Text".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                                message.back() == L'.'))
        message.pop_back();
    // An unknown code, or text that is empty after stripping, gives "error N", for example "error
    // 1234".
    return message.empty() ? "error " + std::to_string(error) : Utf8FromWide(message);
}

}  // namespace k900
