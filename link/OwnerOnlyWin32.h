// What belongs to this user alone on Windows, for the Windows files of the
// folder and file seams: the user's own SIDs, and a security descriptor
// whose protected DACL lets in only this user and SYSTEM (which backs files
// up), as 0700 and 0600 do on POSIX.
#pragma once

#include "WideText.h"

#include <string>
#include <vector>

#include <windows.h>
#include <sddl.h>

namespace k900 {

// The process token's user (TokenUser) or default owner of new objects
// (TokenOwner: the Administrators group for an elevated program).
inline std::vector<BYTE> TokenSid(TOKEN_INFORMATION_CLASS which)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    ::GetTokenInformation(token, which, nullptr, 0, &size);
    std::vector<BYTE> info(size);
    const bool ok = size > 0 && ::GetTokenInformation(token, which, info.data(), size, &size);
    ::CloseHandle(token);
    if (!ok) return {};
    const PSID sid = which == TokenOwner ? reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner
                                         : reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
    const BYTE* first = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(first, first + ::GetLengthSid(sid));
}

// Whether sid is this user, or the owner this program gives what it makes.
inline bool IsOwnSid(PSID sid)
{
    for (TOKEN_INFORMATION_CLASS which : {TokenUser, TokenOwner}) {
        std::vector<BYTE> own = TokenSid(which);
        if (!own.empty() && sid && ::EqualSid(sid, own.data())) return true;
    }
    return false;
}

class COwnerOnly {
public:
    COwnerOnly()
    {
        std::vector<BYTE> user = TokenSid(TokenUser);
        wchar_t* text = nullptr;
        if (user.empty() || !::ConvertSidToStringSidW(user.data(), &text)) return;
        const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(text) + L")(A;OICI;FA;;;SY)";
        ::LocalFree(text);
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &m_descriptor,
                                                                    nullptr))
            m_descriptor = nullptr;
        m_attributes.nLength = sizeof m_attributes;
        m_attributes.lpSecurityDescriptor = m_descriptor;
    }
    ~COwnerOnly()
    {
        if (m_descriptor) ::LocalFree(m_descriptor);
    }
    COwnerOnly(const COwnerOnly&) = delete;
    COwnerOnly& operator=(const COwnerOnly&) = delete;

    // For CreateFileW and CreateDirectoryW; null (the folder's inherited
    // rights) when the descriptor could not be made.
    SECURITY_ATTRIBUTES* Attributes() { return m_descriptor ? &m_attributes : nullptr; }

    // The DACL, to narrow a folder that exists already.
    PACL Dacl() const
    {
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL dacl = nullptr;
        if (!m_descriptor || !::GetSecurityDescriptorDacl(m_descriptor, &present, &dacl, &defaulted) || !present)
            return nullptr;
        return dacl;
    }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
};

}  // namespace k900
