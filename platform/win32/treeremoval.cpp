#include "../files.h"
#include "accesscontrol.h"
#include "widestring.h"

#include <windows.h>
// after windows.h, which it builds on
#include <winternl.h>

#include <string>
#include <vector>

namespace platform {

namespace {

// Each entry is opened by its name relative to its parent's open handle, and the directories
// on the way are held open without sharing their deletion, so that none can be renamed or
// swapped for a junction during the walk: what is removed is always below the top that was
// opened, never somewhere a reparse point leads.
class Handle
{
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

using NtCreateFileFunction = NTSTATUS(NTAPI *)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES,
                                               PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG,
                                               ULONG, ULONG, PVOID, ULONG);

NtCreateFileFunction ntCreateFile()
{
    static const auto function =
        reinterpret_cast<NtCreateFileFunction>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
    return function;
}

constexpr ULONG kOpenExisting = 0x00000001; // FILE_OPEN
constexpr ULONG kSynchronous = 0x00000020; // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG kForBackup = 0x00004000; // FILE_OPEN_FOR_BACKUP_INTENT
constexpr ULONG kReparsePointItself = 0x00200000; // FILE_OPEN_REPARSE_POINT
constexpr ULONG kCaseInsensitive = 0x00000040; // OBJ_CASE_INSENSITIVE

// The entry name of parent itself (a reparse point as itself), for its removal and, where it is
// a directory, for listing it.
HANDLE openBelow(HANDLE parent, const std::wstring &name)
{
    const NtCreateFileFunction create = ntCreateFile();
    if (!create || name.size() > 32767)
        return INVALID_HANDLE_VALUE;
    UNICODE_STRING text;
    text.Buffer = const_cast<PWSTR>(name.c_str());
    text.Length = USHORT(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, kCaseInsensitive, parent, nullptr);
    IO_STATUS_BLOCK status;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS result = create(
        &handle, DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
        &attributes, &status, nullptr, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, kOpenExisting,
        kSynchronous | kForBackup | kReparsePointItself, nullptr, 0);
    return result >= 0 ? handle : INVALID_HANDLE_VALUE;
}

struct Entry
{
    std::wstring name;
    DWORD attributes;
};

std::vector<Entry> entriesOf(HANDLE directory)
{
    std::vector<Entry> entries;
    std::vector<unsigned char> buffer(64 * 1024);
    FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(directory, request, buffer.data(), DWORD(buffer.size()))) {
        request = FileIdBothDirectoryInfo;
        std::size_t offset = 0;
        for (;;) {
            const auto *info =
                reinterpret_cast<const FILE_ID_BOTH_DIR_INFO *>(buffer.data() + offset);
            const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                entries.push_back({name, info->FileAttributes});
            if (info->NextEntryOffset == 0)
                break;
            offset += info->NextEntryOffset;
        }
    }
    return entries;
}

bool removeOpened(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition);
}

DWORD attributesOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(handle, &information) ? information.dwFileAttributes
                                                            : INVALID_FILE_ATTRIBUTES;
}

int removeEntry(HANDLE parent, const std::wstring &path, const std::wstring &name,
                const RemovalReport &each);

int removeChildren(HANDLE directory, const std::wstring &path, const RemovalReport &each,
                   const std::wstring &removedLast)
{
    int stayed = 0;
    const Entry *last = nullptr;
    const std::vector<Entry> entries = entriesOf(directory);
    for (const Entry &entry : entries) {
        if (!removedLast.empty()
            && CompareStringOrdinal(entry.name.c_str(), -1, removedLast.c_str(), -1, TRUE)
                == CSTR_EQUAL)
            last = &entry;
        else
            stayed += removeEntry(directory, path, entry.name, each);
    }
    if (last)
        stayed += removeEntry(directory, path, last->name, each);
    return stayed;
}

// What the opened entry is decides, not what the listing said of the name a moment before.
int removeOpenedEntry(const Handle &entry, const std::wstring &path,
                      const std::u16string &reportedAs, const RemovalReport &each,
                      const std::wstring &removedLast)
{
    int stayed = 0;
    bool removed = false;
    const DWORD attributes = entry.isOpen() ? attributesOf(entry.get()) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        removed = false;
    } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A junction or link goes as itself; what it points at is never listed.
        removed = removeOpened(entry.get());
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        stayed += removeChildren(entry.get(), path, each, removedLast);
        removed = removeOpened(entry.get());
    } else {
        removed = !(attributes & FILE_ATTRIBUTE_READONLY) && removeOpened(entry.get());
    }
    if (each)
        each(reportedAs, removed);
    return stayed + (removed ? 0 : 1);
}

int removeEntry(HANDLE parent, const std::wstring &path, const std::wstring &name,
                const RemovalReport &each)
{
    const Handle entry(openBelow(parent, name));
    const std::wstring full = path + L"\\" + name;
    return removeOpenedEntry(entry, full, std::u16string(full.begin(), full.end()), each, {});
}

int removeTopOf(const std::u16string &path, const RemovalReport &each,
                const std::u16string &removedLast, bool onlyOwn)
{
    std::wstring local = win32::toWide(path);
    for (wchar_t &c : local) {
        if (c == L'/')
            c = L'\\';
    }
    while (local.size() > 3 && local.back() == L'\\')
        local.pop_back();
    const std::size_t separator = local.find_last_of(L'\\');
    if (separator == std::wstring::npos || separator + 1 >= local.size())
        return 1;
    const std::wstring parentPath = local.substr(0, separator + (separator == 2 ? 1 : 0));
    const std::wstring name = local.substr(separator + 1);
    // The parent as the caller named it; from here on nothing is looked up by a full path.
    const Handle parent(CreateFileW(parentPath.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!parent.isOpen()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : 1;
    }
    const Handle top(openBelow(parent.get(), name));
    if (!top.isOpen()) {
        // Gone already counts as removed; anything that cannot be opened stays.
        const DWORD attributes = GetFileAttributesW(local.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return 0;
        }
        if (each)
            each(path, false);
        return 1;
    }
    // Whose it is comes from the entry opened, a reparse point as itself, not from the name.
    if (onlyOwn && !win32::ownerIsTrusted(top.get())) {
        if (each)
            each(path, false);
        return 1;
    }
    return removeOpenedEntry(top, local, path, each, win32::toWide(removedLast));
}

} // namespace

int removeTree(const std::u16string &path, const RemovalReport &each,
               const std::u16string &removedLast)
{
    return removeTopOf(path, each, removedLast, false);
}

int removeOwnTree(const std::u16string &path, const RemovalReport &each)
{
    return removeTopOf(path, each, {}, true);
}

} // namespace platform
