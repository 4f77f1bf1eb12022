#include "tests/support/links.h"

#include "platform/textcodec.h"

#include <windows.h>

#include <winioctl.h>

#include <cstring>
#include <vector>

namespace links {

namespace {

std::wstring wide(const std::string &utf8)
{
    const std::u16string text = platform::fromUtf8(utf8);
    std::wstring path(text.begin(), text.end());
    for (wchar_t &c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

std::wstring fullPath(const std::wstring &path)
{
    std::vector<wchar_t> full(32768);
    const DWORD length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    // GetFullPathNameW gives 0 on failure and the size it needs when the buffer is too small; in
    // both cases the path is used as given.
    return length > 0 && length < full.size() ? std::wstring(full.data(), length) : path;
}

// A mount point's reparse data: the target in the kernel's form ("\??\C:\...") and as printed.
std::vector<char> mountPointData(const std::wstring &target)
{
    const std::wstring substitute = L"\\??\\" + target;
    const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const size_t printBytes = target.size() * sizeof(wchar_t);
    // Each name is followed by a two-byte zero that its length field leaves out. For the target
    // C:\t the names take 16 and 8 bytes, so pathBytes is 28, dataBytes 36 and the buffer 44.
    const size_t pathBytes = substituteBytes + printBytes + 2 * sizeof(wchar_t);
    const size_t dataBytes = 4 * sizeof(WORD) + pathBytes;
    std::vector<char> data(8 + dataBytes, 0);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    // In order: data length, reserved, then offset and length of the substitute name and of the
    // print name. Offsets count from the start of the path area, so for C:\t the print name begins
    // at 18.
    const WORD fields[] = {
        WORD(dataBytes), 0, 0, WORD(substituteBytes), WORD(substituteBytes + sizeof(wchar_t)),
        WORD(printBytes)};
    std::memcpy(data.data(), &tag, sizeof tag);
    std::memcpy(data.data() + 4, fields, sizeof fields);
    char *paths = data.data() + 8 + 4 * sizeof(WORD);
    std::memcpy(paths, substitute.c_str(), substituteBytes);
    std::memcpy(paths + substituteBytes + sizeof(wchar_t), target.c_str(), printBytes);
    return data;
}

bool makeJunction(const std::wstring &link, const std::wstring &target)
{
    if (!CreateDirectoryW(link.c_str(), nullptr))
        return false;
    // A directory can be opened only with FILE_FLAG_BACKUP_SEMANTICS, and
    // FILE_FLAG_OPEN_REPARSE_POINT opens the directory itself, not what it leads to.
    const HANDLE handle =
        CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool made = false;
    if (handle != INVALID_HANDLE_VALUE) {
        std::vector<char> data = mountPointData(fullPath(target));
        DWORD returned = 0;
        made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, data.data(), DWORD(data.size()),
                               nullptr, 0, &returned, nullptr);
        // The handle was opened without sharing, so it has to be closed before RemoveDirectoryW
        // can succeed.
        CloseHandle(handle);
    }
    if (!made)
        RemoveDirectoryW(link.c_str());
    return made;
}

} // namespace

bool makeLink(const std::string &link, const std::string &target, bool toDirectory)
{
    const std::wstring path = wide(link);
    if (toDirectory)
        return makeJunction(path, wide(target));
    const DWORD unprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // Wine answers success without making anything, so the result is looked at.
    return CreateSymbolicLinkW(path.c_str(), fullPath(wide(target)).c_str(), unprivileged)
        && isLink(link);
}

bool makeSecondName(const std::string &name, const std::string &existing)
{
    return CreateHardLinkW(wide(name).c_str(), wide(existing).c_str(), nullptr);
}

bool isLink(const std::string &path)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool removeLink(const std::string &path)
{
    const std::wstring link = wide(path);
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // Windows treats a junction as a directory, so DeleteFileW would fail on it; RemoveDirectoryW
    // takes the link away and leaves the target's contents.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(link.c_str())
                                                   : DeleteFileW(link.c_str());
}

} // namespace links
