#include "../files.h"
#include "widestring.h"

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

namespace {

struct Entry
{
    std::wstring name;
    DWORD attributes;
};

std::vector<Entry> entriesOf(const std::wstring &directory)
{
    std::vector<Entry> entries;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((directory + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({name, data.dwFileAttributes});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
}

int removeEntry(const std::wstring &path, DWORD attributes, const RemovalReport &each);

int removeChildren(const std::wstring &directory, const RemovalReport &each,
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
            stayed += removeEntry(directory + L"\\" + entry.name, entry.attributes, each);
    }
    if (last)
        stayed += removeEntry(directory + L"\\" + last->name, last->attributes, each);
    return stayed;
}

int removeEntry(const std::wstring &path, DWORD attributes, const RemovalReport &each)
{
    int stayed = 0;
    bool removed = false;
    const bool directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A junction or link goes as itself; what it points at is never listed.
        removed = directory ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
    } else if (directory) {
        stayed += removeChildren(path, each, {});
        removed = RemoveDirectoryW(path.c_str());
    } else {
        removed = !(attributes & FILE_ATTRIBUTE_READONLY) && DeleteFileW(path.c_str());
    }
    if (each)
        each(std::u16string(path.begin(), path.end()), removed);
    return stayed + (removed ? 0 : 1);
}

} // namespace

int removeTree(const std::u16string &path, const RemovalReport &each,
               const std::u16string &removedLast)
{
    std::wstring local = win32::toWide(path);
    while (local.size() > 3 && (local.back() == L'\\' || local.back() == L'/'))
        local.pop_back();
    const DWORD attributes = GetFileAttributesW(local.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : 1;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        const int stayed = removeChildren(local, each, win32::toWide(removedLast));
        const bool removed = RemoveDirectoryW(local.c_str());
        if (each)
            each(path, removed);
        return stayed + (removed ? 0 : 1);
    }
    return removeEntry(local, attributes, each);
}

} // namespace platform
