#include "../directory.h"
#include "accesscontrol.h"
#include "widestring.h"

#include <windows.h>

namespace platform {

namespace {

bool componentName(const std::u16string &name)
{
    return !name.empty() && name.find_first_of(u"/\\") == std::u16string::npos
        && name.find(u'\0') == std::u16string::npos;
}

// Opened without FILE_SHARE_DELETE: while the handle lives, nobody can rename, remove or
// replace the directory, so the path below it keeps naming what was checked.
HANDLE openDirectoryHandle(const std::u16string &path, DWORD flags)
{
    return CreateFileW(win32::toWide(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

DWORD attributesOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(handle, &information) ? information.dwFileAttributes
                                                            : INVALID_FILE_ATTRIBUTES;
}

} // namespace

void Directory::close()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

Directory Directory::open(const std::u16string &path)
{
    Directory directory;
    if (path.empty() || path.find(u'\0') != std::u16string::npos)
        return directory;
    HANDLE handle = openDirectoryHandle(path, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return directory;
    const DWORD attributes = attributesOf(handle);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        return directory;
    }
    directory.m_handle = reinterpret_cast<std::intptr_t>(handle);
    directory.m_path = path;
    while (!directory.m_path.empty()
           && (directory.m_path.back() == u'\\' || directory.m_path.back() == u'/'))
        directory.m_path.pop_back();
    return directory;
}

bool Directory::isOpen() const
{
    return m_handle != -1;
}

bool Directory::ownerIsTrusted() const
{
    return isOpen() && win32::ownerIsTrusted(reinterpret_cast<HANDLE>(m_handle));
}

Directory Directory::child(const std::u16string &name, bool createMissing) const
{
    Directory opened;
    if (!isOpen() || !componentName(name) || name == u"..")
        return opened;
    const std::u16string path = m_path + u'\\' + name;
    if (createMissing)
        CreateDirectoryW(win32::toWide(path).c_str(), nullptr); // an existing one is opened below
    HANDLE handle = openDirectoryHandle(path, FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE)
        return opened;
    const DWORD attributes = attributesOf(handle);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(handle);
        return opened;
    }
    opened.m_handle = reinterpret_cast<std::intptr_t>(handle);
    opened.m_path = path;
    return opened;
}

File Directory::createFile(const std::u16string &name, std::uint32_t attributes,
                           std::u16string &writtenAs) const
{
    File file;
    if (!isOpen() || !componentName(name) || name == u"." || name == u"..")
        return file;
    writtenAs = name;
    // Windows refuses to replace a read-only file; said explicitly, so that an administrator's
    // rights (or root's under Wine) never make the call truncate one.
    const DWORD existing = GetFileAttributesW(win32::toWide(m_path + u'\\' + name).c_str());
    if (existing != INVALID_FILE_ATTRIBUTES) {
        if (existing
            & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            return file;
        writtenAs = replacementName(name);
        // A leftover of a run cut short goes; anything else in its place stays and is refused.
        const std::wstring leftover = win32::toWide(m_path + u'\\' + writtenAs);
        const DWORD found = GetFileAttributesW(leftover.c_str());
        if (found != INVALID_FILE_ATTRIBUTES
            && ((found & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                || !DeleteFileW(leftover.c_str())))
            return file;
    }
    // CREATE_NEW fails on whatever was put in the name's place since, a link included.
    HANDLE handle =
        CreateFileW(win32::toWide(m_path + u'\\' + writtenAs).c_str(), GENERIC_WRITE, 0, nullptr,
                    CREATE_NEW, attributes & ~FILE_ATTRIBUTE_DIRECTORY, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    return file;
}

bool Directory::commitFile(const std::u16string &writtenAs, const std::u16string &name,
                           ReplacedFileReaper *) const
{
    if (writtenAs == name)
        return true;
    if (!isOpen() || !componentName(writtenAs) || !componentName(name))
        return false;
    return MoveFileExW(win32::toWide(m_path + u'\\' + writtenAs).c_str(),
                       win32::toWide(m_path + u'\\' + name).c_str(), MOVEFILE_REPLACE_EXISTING);
}

void Directory::discardFile(const std::u16string &writtenAs) const
{
    if (!isOpen() || !componentName(writtenAs))
        return;
    // It may carry the entry's read-only attribute, which it was written with.
    const std::wstring path = win32::toWide(m_path + u'\\' + writtenAs);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

} // namespace platform
