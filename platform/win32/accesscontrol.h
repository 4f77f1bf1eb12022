#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Who owns what the setup writes, and who may write it, in Windows' own terms.
namespace platform::win32 {

// Whether owner is this process's account, SYSTEM or the administrators: the accounts whose
// folders an elevated run may take as its own. Anyone else's is another user's.
bool isTrustedOwner(PSID owner);
// The same of an open file or folder's owner, read from its handle (opened with READ_CONTROL).
bool ownerIsTrusted(HANDLE handle);

// A security descriptor whose DACL is protected (nothing inherited from the parent) and grants
// full control, inherited by everything below, to SYSTEM, the administrators and, with
// withThisAccount, this process's account; no one else has any access.
class ProtectedAccess
{
public:
    explicit ProtectedAccess(bool withThisAccount);
    ~ProtectedAccess();
    ProtectedAccess(const ProtectedAccess &) = delete;
    ProtectedAccess &operator=(const ProtectedAccess &) = delete;

    bool isValid() const { return m_descriptor != nullptr; }
    // For CreateDirectoryW and CreateFileW: what is made gets this DACL from its first moment.
    SECURITY_ATTRIBUTES *attributes() { return m_descriptor ? &m_attributes : nullptr; }
    // Puts this DACL on an existing folder (its handle opened with WRITE_DAC).
    bool applyTo(HANDLE handle) const;

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes {};
};

// This process's TOKEN_USER, empty when it cannot be read.
std::vector<unsigned char> tokenUser();

// This process's account as a string SID ("S-1-5-18" for SYSTEM); empty when it cannot be read.
std::wstring thisAccountSid();

} // namespace platform::win32
