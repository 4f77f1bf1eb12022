#include "../files.h"
#include "../calendar.h"
#include "../systemerror.h"
#include "accesscontrol.h"
#include "widestring.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {
HANDLE asHandle(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

std::wstring wide(const std::u16string &text)
{
    return win32::toWide(text);
}

// Windows refuses to replace or overwrite a read-only file; said explicitly, so that an
// administrator's rights (or root's under Wine) never make a call go through.
bool isReadOnlyFile(const std::u16string &path)
{
    const DWORD existing = GetFileAttributesW(wide(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would
    // count as read-only and could never be created.
    return existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY);
}

// Cuts the number into its 32-bit halves: 0x01DA000012345678 gives the high part 0x01DA0000 and
// the low part 0x12345678.
FILETIME toFileTime(FileTime value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}
} // namespace

File File::openForReading(const std::u16string &path)
{
    File file;
    // Sharing for reading only means that the open fails while somebody holds the file for
    // writing, and that nobody can write to or delete it while this handle lives.
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    return file;
}

namespace {

// Why a file opened as itself (a reparse point included) is not one to read or write as a file:
// empty for a regular file on a disk, whose information is then in `info`.
std::u16string whyNotAPlainFile(HANDLE handle, BY_HANDLE_FILE_INFORMATION &info)
{
    if (!GetFileInformationByHandle(handle, &info))
        return lastErrorText();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return u"it is a link, which is never followed";
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(handle) != FILE_TYPE_DISK)
        return u"it is not a regular file";
    return {};
}

} // namespace

File File::openHeld(const std::u16string &path, std::u16string &why)
{
    File file;
    // Sharing only reading keeps every writer out, and a rename or removal too, as both need
    // the delete access that no one is given; a writer that came first makes the open fail. The
    // reparse point itself is opened, never what it points at.
    HANDLE handle =
        CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = lastErrorText();
        return file;
    }
    file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    BY_HANDLE_FILE_INFORMATION info;
    why = whyNotAPlainFile(handle, info);
    if (!why.empty())
        file.close();
    return file;
}

File File::create(const std::u16string &path, std::uint32_t attributes)
{
    File file;
    if (isReadOnlyFile(path))
        return file;
    // CREATE_ALWAYS empties an existing file, which is why the read-only test comes first. The
    // share mode 0 keeps others from opening the file until it is closed.
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                attributes, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    return file;
}

File File::openOwnFile(const std::u16string &path, WriteMode mode, std::u16string &why)
{
    File file;
    // The reparse point itself is opened, never what it points at, so that a link planted in
    // the file's place (a dangling one included) is seen and refused rather than written through.
    HANDLE handle = CreateFileW(wide(path).c_str(),
                                (mode == WriteMode::Append     ? FILE_APPEND_DATA | SYNCHRONIZE
                                     : mode == WriteMode::Keep ? GENERIC_READ | GENERIC_WRITE
                                                               : GENERIC_WRITE)
                                    | READ_CONTROL,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = lastErrorText();
        return file;
    }
    file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    BY_HANDLE_FILE_INFORMATION info;
    why = whyNotAPlainFile(handle, info);
    if (!why.empty()) {
        file.close();
        return file;
    }
    // A second name of a file elsewhere is a link too: writing would change the other.
    if (info.nNumberOfLinks > 1) {
        why = u"it is a link, which is never followed";
        file.close();
        return file;
    }
    // An administrator may write anyone's file: one that another user left here, in a folder
    // that user can write, is not ours to append to.
    if (!win32::ownerIsTrusted(handle)) {
        why = u"it belongs to another user";
        file.close();
        return file;
    }
    if (mode == WriteMode::Replace && !SetEndOfFile(handle)) {
        why = lastErrorText();
        file.close();
    }
    return file;
}

bool File::isOpen() const
{
    return m_handle != -1;
}

long long File::read(void *buffer, std::size_t size)
{
    DWORD got = 0;
    if (!ReadFile(asHandle(m_handle), buffer, static_cast<DWORD>(size), &got, nullptr))
        return -1;
    // 0 means the end of the file, since ReadFile then succeeds without giving any bytes; -1 is
    // kept for failures.
    return got;
}

long long File::readAt(std::uint64_t offset, void *buffer, std::size_t size)
{
    // On a handle opened for synchronous use, the offset in OVERLAPPED is where the read
    // starts; the call moves the position, which readers at an offset never rely on.
    OVERLAPPED at {};
    // The offset is passed in two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // With an OVERLAPPED, a read at or past the end fails with ERROR_HANDLE_EOF instead of
    // succeeding with no bytes. Mapping it to 0 gives callers the same sign of the end as read().
    if (!ReadFile(asHandle(m_handle), buffer, static_cast<DWORD>(size), &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

bool File::write(const void *buffer, std::size_t size)
{
    // A write cut short says nothing of why; the next one fails with the system's reason.
    const char *data = static_cast<const char *>(buffer);
    while (size > 0) {
        // WriteFile takes a 32-bit size, and a plain cast would turn 4 GiB into 0. Chunks of at
        // most 1 GiB avoid this: 2.5 GiB goes out as 1, 1 and 0.5 GiB if each write is complete.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(asHandle(m_handle), data, chunk, &put, nullptr))
            return false;
        // A successful write of nothing would repeat this loop forever, so it becomes an error,
        // with a last error set for callers that ask for the reason.
        if (put == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

bool File::seek(long long offset, SeekOrigin origin)
{
    const DWORD method = origin == SeekOrigin::Begin ? FILE_BEGIN
        : origin == SeekOrigin::Current              ? FILE_CURRENT
                                                     : FILE_END;
    // The shift keeps the sign, so -1 becomes a high half of -1 and a low half of 0xFFFFFFFF; with
    // FILE_END that is the file's last byte.
    LONG high = static_cast<LONG>(offset >> 32);
    // INVALID_SET_FILE_POINTER is 0xFFFFFFFF, which is also the low half of a valid position such
    // as 4294967295. Only the last error tells the two apart, so an older error must be cleared
    // first.
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(asHandle(m_handle), static_cast<LONG>(offset), &high, method);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

long long File::tell() const
{
    LONG high = 0;
    SetLastError(NO_ERROR);
    // Moving by 0 from the current position changes nothing and reports where it is. The result is
    // read in the same way as in seek().
    const DWORD low = SetFilePointer(asHandle(m_handle), 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    // The high half is widened before the shift, which would otherwise overflow 32 bits: high 1
    // and low 5 give 4294967301.
    return static_cast<long long>(static_cast<unsigned long long>(high) << 32 | low);
}

long long File::size() const
{
    LARGE_INTEGER size;
    return GetFileSizeEx(asHandle(m_handle), &size) ? size.QuadPart : -1;
}

bool File::resize(long long size)
{
    LARGE_INTEGER at;
    at.QuadPart = size;
    LARGE_INTEGER position;
    const LARGE_INTEGER here {};
    // SetEndOfFile cuts at the position: the position is put back afterwards.
    return size >= 0 && SetFilePointerEx(asHandle(m_handle), here, &position, FILE_CURRENT)
        && SetFilePointerEx(asHandle(m_handle), at, nullptr, FILE_BEGIN)
        && SetEndOfFile(asHandle(m_handle))
        && SetFilePointerEx(asHandle(m_handle), position, nullptr, FILE_BEGIN);
}

bool File::setTimes(FileTime creation, FileTime access, FileTime modification)
{
    const FILETIME c = toFileTime(creation);
    const FILETIME a = toFileTime(access);
    const FILETIME m = toFileTime(modification);
    // A time of 0 means "not given": its null pointer makes SetFileTime leave that stamp as it is.
    return SetFileTime(asHandle(m_handle), creation ? &c : nullptr, access ? &a : nullptr,
                       modification ? &m : nullptr);
}

bool File::flush()
{
    return isOpen() && FlushFileBuffers(asHandle(m_handle));
}

void File::close()
{
    if (m_handle != -1)
        CloseHandle(asHandle(m_handle));
    // Resetting the handle makes a second close() do nothing; otherwise it could close an
    // unrelated handle that got the same value since.
    m_handle = -1;
}

bool pathExists(const std::u16string &path)
{
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::uint32_t fileAttributes(const std::u16string &path)
{
    // A path that cannot be queried gives INVALID_FILE_ATTRIBUTES, so callers must compare with
    // that before testing single bits, all of which are set in it.
    return GetFileAttributesW(wide(path).c_str());
}

bool fileTimes(const std::u16string &path, FileTime &access, FileTime &modification)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // On failure both results keep the values they had.
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    access = static_cast<FileTime>(data.ftLastAccessTime.dwHighDateTime) << 32
        | data.ftLastAccessTime.dwLowDateTime;
    modification = static_cast<FileTime>(data.ftLastWriteTime.dwHighDateTime) << 32
        | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool createDirectory(const std::u16string &path)
{
    return CreateDirectoryW(wide(path).c_str(), nullptr);
}

bool removeFile(const std::u16string &path)
{
    return DeleteFileW(wide(path).c_str());
}

bool copyFile(const std::u16string &from, const std::u16string &to)
{
    if (isReadOnlyFile(to) || !CopyFileW(wide(from).c_str(), wide(to).c_str(), FALSE))
        return false;
    // FlushFileBuffers needs a handle with write access, so the finished copy is opened once more.
    // The result is true only if this flush worked as well; on a false the target may already have
    // been overwritten.
    HANDLE copy = CreateFileW(wide(to).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = copy != INVALID_HANDLE_VALUE && FlushFileBuffers(copy);
    if (copy != INVALID_HANDLE_VALUE)
        CloseHandle(copy);
    return flushed;
}

bool replaceFile(const std::u16string &from, const std::u16string &to)
{
    if (isReadOnlyFile(to))
        return false;
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails rather than turning
    // into a copy. Write-through makes the call return only once the move is on the disk.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool flushFileSystem(const std::u16string &path)
{
    // The volume's own handle flushes all of it; that takes an administrator, which the setup is.
    wchar_t volume[MAX_PATH] = {};
    if (!GetVolumePathNameW(wide(path).c_str(), volume, MAX_PATH))
        return false;
    std::wstring device = volume;
    // For a path on drive C the volume path is "C:\", and the device to open is "\\.\C:". With the
    // backslash kept, the name would mean the root directory instead of the volume.
    if (!device.empty() && (device.back() == L'\\' || device.back() == L'/'))
        device.pop_back();
    // Only a drive letter with its colon passes; a network share or a volume mounted in a folder
    // gives a longer name and is refused.
    if (device.size() != 2 || device[1] != L':')
        return false;
    HANDLE handle =
        CreateFileW((L"\\\\.\\" + device).c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(handle);
    CloseHandle(handle);
    return flushed;
}

bool removeDirectory(const std::u16string &path)
{
    return RemoveDirectoryW(wide(path).c_str());
}

std::u16string currentDirectory()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means that the buffer holds no usable path.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return win32::fromWide(buffer);
}

bool localTimeToFileTime(int year, int month, int day, int hour, int minute, int second,
                         FileTime &result)
{
    // Checked here too: not every implementation of the call below refuses every invalid time.
    if (!isValidCalendarTime(year, month, day, hour, minute, second))
        return false;
    SYSTEMTIME calendar = {};
    calendar.wYear = static_cast<WORD>(year);
    calendar.wMonth = static_cast<WORD>(month);
    calendar.wDay = static_cast<WORD>(day);
    calendar.wHour = static_cast<WORD>(hour);
    calendar.wMinute = static_cast<WORD>(minute);
    calendar.wSecond = static_cast<WORD>(second);
    FILETIME local;
    FILETIME utc;
    // The given time is local and files carry UTC, hence the second conversion. The result is
    // written only after both have succeeded.
    if (!SystemTimeToFileTime(&calendar, &local) || !LocalFileTimeToFileTime(&local, &utc))
        return false;
    result = static_cast<FileTime>(utc.dwHighDateTime) << 32 | utc.dwLowDateTime;
    return true;
}

} // namespace platform
