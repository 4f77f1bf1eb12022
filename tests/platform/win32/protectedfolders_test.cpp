#include "../testsandbox.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "platform/win32/accesscontrol.h"
#include "platform/win32/cleanerfolder.h"
#include "tests/support/links.h"

#include <gtest/gtest.h>

#include <windows.h>
// after windows.h, which they build on
#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

// The DACLs the setup puts on the folders an elevated run writes, read back from the folder as
// Windows keeps them, and the cleaner's folder, which nothing planted beforehand can stand in for.
namespace {

namespace fs = std::filesystem;
using platform::fromUtf8;
using platform::toUtf8;

std::wstring wide(const std::u16string &text)
{
    std::wstring path(text.begin(), text.end());
    for (wchar_t &c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

std::wstring thisAccount()
{
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    LPWSTR text = nullptr;
    ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text);
    const std::wstring sid = text ? text : L"";
    LocalFree(text);
    return sid;
}

// A folder's DACL as read back: whether it is protected, and who is granted what, by string SID.
struct ReadBack
{
    bool read = false;
    bool isProtected = false;
    std::set<std::wstring> allowedFullControl;
    int otherEntries = 0; // denials, partial grants, or entries not inherited by what is made below
};

ReadBack readDescriptor(PSECURITY_DESCRIPTOR descriptor)
{
    ReadBack result;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!descriptor || !GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)
        || !present || !dacl)
        return result;
    result.read = true;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    result.isProtected = control & SE_DACL_PROTECTED;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void *entry = nullptr;
        if (!GetAce(dacl, i, &entry))
            continue;
        const auto *header = static_cast<ACE_HEADER *>(entry);
        const auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(entry);
        const DWORD inherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || allowed->Mask != FILE_ALL_ACCESS
            || (header->AceFlags & inherited) != inherited) {
            ++result.otherEntries;
            continue;
        }
        LPWSTR sid = nullptr;
        ConvertSidToStringSidW(const_cast<DWORD *>(&allowed->SidStart), &sid);
        result.allowedFullControl.insert(sid ? sid : L"?");
        LocalFree(sid);
    }
    return result;
}

ReadBack daclOf(const std::u16string &folder)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide(folder).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return {};
    const ReadBack result = readDescriptor(descriptor);
    LocalFree(descriptor);
    return result;
}

// Whether this system keeps the DACL a folder is made with: Windows does; Wine 8 makes one up
// from the Unix mode whatever it was given. Probed with a descriptor of the test's own.
bool keepsDacls(const std::u16string &base)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;OICI;FA;;;SY)", SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    const std::u16string probe = base + u"/dacl-probe";
    const bool made = CreateDirectoryW(wide(probe).c_str(), &attributes);
    LocalFree(descriptor);
    const ReadBack back = made ? daclOf(probe) : ReadBack {};
    RemoveDirectoryW(wide(probe).c_str());
    return back.read && back.isProtected
        && back.allowedFullControl == std::set<std::wstring> {L"S-1-5-18"};
}

// The DACL of a folder the setup made, read from the folder where the system keeps it; where it
// does not (Wine), the descriptor the setup makes such folders with, which is what it hands to
// CreateDirectoryW.
ReadBack daclTheSetupSet(const std::u16string &base, const std::u16string &folder,
                         bool withThisAccount)
{
    if (keepsDacls(base))
        return daclOf(folder);
    std::cout << "this system keeps no folder's DACL: the descriptor the setup makes the folder "
                 "with is read instead\n";
    platform::win32::ProtectedAccess access(withThisAccount);
    return access.isValid() ? readDescriptor(access.attributes()->lpSecurityDescriptor)
                            : ReadBack {};
}

class ProtectedFolders : public ::testing::Test
{
protected:
    void SetUp() override { base = testsandbox::makeTemporaryDirectory(); }
    void TearDown() override { testsandbox::removeTree(base); }

    std::u16string base;
};

} // namespace

TEST_F(ProtectedFolders, PrivateTemporaryDirectoryGrantsOnlySystemAdministratorsAndThisAccount)
{
    const std::u16string folder = platform::privateTemporaryDirectory(base);
    ASSERT_FALSE(folder.empty());
    const ReadBack dacl = daclTheSetupSet(base, folder, true);
    ASSERT_TRUE(dacl.read);
    EXPECT_TRUE(dacl.isProtected) << "nothing inherited from the temporary folder";
    EXPECT_EQ(dacl.allowedFullControl,
              (std::set<std::wstring> {L"S-1-5-18", L"S-1-5-32-544", thisAccount()}));
    EXPECT_EQ(dacl.otherEntries, 0);
}

TEST_F(ProtectedFolders, CleanersFolderIsNewAndOnlyAdministratorsAndSystemMayWriteIt)
{
    const unsigned long processId = 4242;
    const std::string stem = toUtf8(base) + "/brixelle-setup-removal-4242";
    // What another user could have put in the names the cleaner's folder takes first: a folder
    // holding a program of the cleaner's name, a file, and a junction to a folder of theirs.
    fs::create_directories(fs::u8path(stem));
    std::ofstream(fs::u8path(stem + "/brixelle-setup-removal.exe")) << "planted program";
    std::ofstream(fs::u8path(stem + "-1")) << "planted file";
    fs::create_directories(fs::u8path(toUtf8(base) + "/theirs"));
    const bool junction = links::makeLink(stem + "-2", toUtf8(base) + "/theirs", true);

    std::u16string why;
    const std::u16string folder = platform::win32::makeCleanerFolder(base, processId, why);
    ASSERT_FALSE(folder.empty()) << toUtf8(why);
    const std::string made = toUtf8(folder);
    EXPECT_EQ(made.substr(made.find_last_of("\\/") + 1),
              std::string("brixelle-setup-removal-4242-") + (junction ? "3" : "2"))
        << "every planted name passed over";
    EXPECT_TRUE(fs::is_empty(fs::u8path(made)));
    // The planted entries are as they were, and nothing reached the junction's folder.
    std::ifstream program(fs::u8path(stem + "/brixelle-setup-removal.exe"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(program), {}), "planted program");
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(stem + "-1")));
    EXPECT_TRUE(fs::is_empty(fs::u8path(toUtf8(base) + "/theirs")));

    const ReadBack dacl = daclTheSetupSet(base, folder, false);
    ASSERT_TRUE(dacl.read);
    EXPECT_TRUE(dacl.isProtected);
    EXPECT_EQ(dacl.allowedFullControl, (std::set<std::wstring> {L"S-1-5-18", L"S-1-5-32-544"}))
        << "not even this account unelevated may put a DLL beside the cleaner";
    EXPECT_EQ(dacl.otherEntries, 0);
}
