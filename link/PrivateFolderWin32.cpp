#include "PrivateFolder.h"

#include "OwnerOnlyWin32.h"
#include "Utf8Path.h"

#include <system_error>

#include <aclapi.h>

namespace k900 {

namespace {

std::string AccountName(PSID sid)
{
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use{};
    if (sid && ::LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use))
        return Utf8FromWide(std::wstring(domain) + L"\\" + name);
    return "another user";
}

// Why the folder open as handle may not be used as ours; empty when it may.
// The rights others have are not judged here: MakePrivateFolder replaces
// them, and a folder only checked is one no radio file is written into.
std::string Refusal(const std::string& folder, HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return folder + ": " + SystemErrorText(::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return folder + " is a symbolic link, not a folder of yours: not used. Remove the link and try again.";
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return folder + " is not a folder: not used. Remove it and try again.";
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return folder + ": its owner cannot be read.";
    std::string refusal;
    if (!IsOwnSid(owner))
        refusal = folder + " belongs to " + AccountName(owner) +
                  ", not to you: not used, as it may hold what another user put there. Have it removed and try again.";
    ::LocalFree(descriptor);
    return refusal;
}

// The folder itself, never what a link or junction there leads to.
HANDLE OpenFolder(const std::wstring& folder, DWORD access)
{
    return ::CreateFileW(folder.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

std::string CheckPrivateFolder(const std::string& folder, bool* exists)
{
    if (exists) *exists = false;
    if (folder.empty()) return {};
    HANDLE handle = OpenFolder(WideFromUtf8(folder), READ_CONTROL);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        if (exists) *exists = true;
        return folder + ": " + SystemErrorText(error);
    }
    if (exists) *exists = true;
    std::string refusal = Refusal(folder, handle);
    ::CloseHandle(handle);
    return refusal;
}

std::string MakePrivateFolder(const std::string& folder)
{
    if (folder.empty()) return "No folder given.";
    std::string trimmed = folder;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    const std::filesystem::path path = Utf8Path(trimmed);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    COwnerOnly ownerOnly;
    if (!::CreateDirectoryW(path.c_str(), ownerOnly.Attributes()) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return trimmed + " cannot be made: " + SystemErrorText(::GetLastError());
    // Opened without following a link, then examined and narrowed through the
    // handle: what is checked is what is changed.
    HANDLE handle = OpenFolder(path.wstring(), READ_CONTROL | WRITE_DAC);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (HANDLE look = OpenFolder(path.wstring(), READ_CONTROL); look != INVALID_HANDLE_VALUE) {
            std::string refusal = Refusal(trimmed, look);
            ::CloseHandle(look);
            if (!refusal.empty()) return refusal;
        }
        return trimmed + " cannot be made yours alone: " + SystemErrorText(error);
    }
    std::string refusal = Refusal(trimmed, handle);
    // A null DACL would open the folder to everyone: never set one.
    if (refusal.empty() && (!ownerOnly.Dacl() ||
        ::SetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                          nullptr, nullptr, ownerOnly.Dacl(), nullptr) != ERROR_SUCCESS))
        refusal = trimmed + " cannot be made yours alone: its rights could not be set.";
    ::CloseHandle(handle);
    return refusal;
}

// No virtual radio leaves links on Windows: the ports are Windows' own.
bool IsOwnPortLink(const std::string&)
{
    return false;
}

}  // namespace k900
