#include "../files.h"
#include "../calendar.h"
#include "../systemerror.h"
#include "../textcodec.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Either slash separates; a path with an embedded zero cannot be named and is refused.
bool localPath(const std::u16string &path, std::string &out)
{
    // A C string ends at its first zero, so the system would act on a shorter path than the one
    // given.
    if (path.empty() || path.find(u'\0') != std::u16string::npos)
        return false;
    out = toUtf8(path);
    for (char &c : out) {
        if (c == '\\')
            c = '/';
    }
    return true;
}

// The ticks from 1601-01-01 to 1970-01-01: 11644473600 seconds of 10000000 ticks each.
constexpr FileTime kUnixEpoch = 116444736000000000ULL;

// Works in signed ticks so that times before 1970 come out right. One tick before the epoch gives
// tv_sec 0 and rest -1; the correction makes them -1 and 9999999, so tv_nsec is 999999900. Without
// it tv_nsec would be negative, which futimens() rejects.
timespec toTimespec(FileTime value)
{
    timespec time {};
    // UTIME_OMIT makes futimens() leave this time as it is.
    if (value == 0) {
        time.tv_nsec = UTIME_OMIT;
        return time;
    }
    const long long ticks = static_cast<long long>(value - kUnixEpoch);
    time.tv_sec = static_cast<time_t>(ticks / 10000000);
    long long rest = ticks % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --time.tv_sec;
    }
    time.tv_nsec = static_cast<long>(rest * 100);
    return time;
}

} // namespace

File File::openForReading(const std::u16string &path)
{
    File file;
    std::string local;
    if (localPath(path, local))
        file.m_handle = open(local.c_str(), O_RDONLY | O_CLOEXEC);
    return file;
}

File File::openHeld(const std::u16string &path, std::u16string &why)
{
    File file;
    std::string local;
    if (!localPath(path, local)) {
        why = u"it is not a path";
        return file;
    }
    // Not blocking, so that a FIFO in the file's place is refused rather than waited on.
    const int fd = open(local.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP ? u"it is a link, which is never followed" : lastErrorText();
        return file;
    }
    file.m_handle = fd;
    struct stat info
    {
    };
    if (fstat(fd, &info) != 0) {
        why = lastErrorText();
        file.close();
    } else if (!S_ISREG(info.st_mode)) {
        why = u"it is not a regular file";
        file.close();
    } else if (info.st_uid != geteuid()) {
        why = u"it belongs to another user";
        file.close();
    } else if ((info.st_mode & 022) != 0 && fchmod(fd, info.st_mode & 07755) != 0) {
        // Linux has no share mode that keeps writers out, only who may open the file to write:
        // no one but its owner, from here on.
        why = lastErrorText();
        file.close();
    }
    return file;
}

File File::create(const std::u16string &path, std::uint32_t attributes)
{
    File file;
    std::string local;
    if (!localPath(path, local))
        return file;
    struct stat existing
    {
    };
    if (lstat(local.c_str(), &existing) == 0) {
        // Windows refuses to replace a read-only file whoever asks; root would not be stopped
        // by the permissions alone.
        if (S_ISDIR(existing.st_mode) || (existing.st_mode & 0222) == 0)
            return file;
        // Replacing costs less than truncating a large file and never writes through a link.
        if (unlink(local.c_str()) != 0)
            return file;
    }
    // The mode governs later opens: this descriptor can write even to a file made 0444. O_EXCL
    // makes the open fail if something has taken the name since the check.
    const mode_t mode = (attributes & AttributeReadOnly) ? 0444 : 0666;
    file.m_handle = open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return file;
}

File File::openOwnFile(const std::u16string &path, WriteMode mode, std::u16string &why)
{
    File file;
    std::string local;
    if (!localPath(path, local)) {
        why = u"it is not a path";
        return file;
    }
    // Not blocking, so that a FIFO in the file's place is refused rather than waited on.
    const int flags = (mode == WriteMode::Keep ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW
        | O_NONBLOCK | O_CLOEXEC | (mode == WriteMode::Append ? O_APPEND : 0);
    const int fd = open(local.c_str(), flags, 0600);
    if (fd < 0) {
        why = errno == ELOOP ? u"it is a link, which is never followed" : lastErrorText();
        return file;
    }
    file.m_handle = fd;
    struct stat info
    {
    };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = u"it is not a regular file";
        file.close();
        return file;
    }
    // A second name of a file elsewhere is a link too: writing would change the other.
    if (info.st_nlink > 1) {
        why = u"it is a link, which is never followed";
        file.close();
        return file;
    }
    // Root may write anyone's file: one that another user left here is not ours to append to.
    if (info.st_uid != geteuid()) {
        why = u"it belongs to another user";
        file.close();
        return file;
    }
    if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK & ~(O_CREAT | O_NOFOLLOW)) != 0
        || (mode == WriteMode::Replace && ftruncate(fd, 0) != 0)) {
        why = lastErrorText();
        file.close();
    }
    return file;
}

bool File::isOpen() const
{
    return m_handle >= 0;
}

long long File::read(void *buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(m_handle), buffer, size);
        // A signal that arrives before any byte was read is not an error, so the call is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

long long File::readAt(std::uint64_t offset, void *buffer, std::size_t size)
{
    // A larger offset does not fit the signed off_t.
    if (offset > static_cast<std::uint64_t>(INT64_MAX))
        return -1;
    for (;;) {
        const ssize_t got =
            ::pread(static_cast<int>(m_handle), buffer, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

// The system may take fewer bytes than asked, so the loop carries on from there: if 600 of 1000
// bytes go, data moves on by 600 and size becomes 400. After a failure, part of the data may
// already be in the file.
bool File::write(const void *buffer, std::size_t size)
{
    const char *data = static_cast<const char *>(buffer);
    while (size > 0) {
        const ssize_t put = ::write(static_cast<int>(m_handle), data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool File::seek(long long offset, SeekOrigin origin)
{
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET
        : origin == SeekOrigin::Current            ? SEEK_CUR
                                                   : SEEK_END;
    return lseek(static_cast<int>(m_handle), offset, whence) >= 0;
}

long long File::tell() const
{
    return lseek(static_cast<int>(m_handle), 0, SEEK_CUR);
}

long long File::size() const
{
    struct stat info
    {
    };
    return fstat(static_cast<int>(m_handle), &info) == 0 ? static_cast<long long>(info.st_size)
                                                         : -1;
}

bool File::resize(long long size)
{
    return size >= 0 && ftruncate(static_cast<int>(m_handle), static_cast<off_t>(size)) == 0;
}

bool File::setTimes(FileTime, FileTime access, FileTime modification)
{
    // Linux keeps no settable creation time.
    const timespec times[2] = {toTimespec(access), toTimespec(modification)};
    return futimens(static_cast<int>(m_handle), times) == 0;
}

bool File::flush()
{
    return isOpen() && fsync(static_cast<int>(m_handle)) == 0;
}

// Resetting the handle makes a second call do nothing. Otherwise the destructor could close a
// descriptor number that has since been given to another file.
void File::close()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

bool pathExists(const std::u16string &path)
{
    std::string local;
    struct stat info
    {
    };
    return localPath(path, local) && stat(local.c_str(), &info) == 0;
}

// Describes the target of a link. Read-only means no write bit for owner, group or others: 0444
// counts, 0644 does not. A directory gives AttributeDirectory alone, whatever its permissions.
std::uint32_t fileAttributes(const std::u16string &path)
{
    std::string local;
    struct stat info
    {
    };
    if (!localPath(path, local) || stat(local.c_str(), &info) != 0)
        return kNoAttributes;
    if (S_ISDIR(info.st_mode))
        return AttributeDirectory;
    const std::uint32_t readOnly =
        (info.st_mode & 0222) == 0 ? std::uint32_t(AttributeReadOnly) : 0u;
    return AttributeArchive | readOnly;
}

bool fileTimes(const std::u16string &path, FileTime &access, FileTime &modification)
{
    std::string local;
    struct stat info
    {
    };
    if (!localPath(path, local) || stat(local.c_str(), &info) != 0)
        return false;
    const auto toFileTime = [](const timespec &time) {
        // The reverse of toTimespec(), with anything below 100 ns cut off: 1 s and 550 ns give
        // 10000005 ticks after the Unix epoch.
        return static_cast<FileTime>(time.tv_sec * 10000000LL + time.tv_nsec / 100) + kUnixEpoch;
    };
    access = toFileTime(info.st_atim);
    modification = toFileTime(info.st_mtim);
    return true;
}

bool createDirectory(const std::u16string &path)
{
    std::string local;
    return localPath(path, local) && mkdir(local.c_str(), 0777) == 0;
}

namespace {
// Windows refuses to remove or replace a read-only file whoever asks; root would not be stopped
// by the permissions alone.
bool isReadOnlyFile(const std::string &local)
{
    struct stat info
    {
    };
    // A missing file counts as not read-only, which lets replaceFile() move to a new name.
    return lstat(local.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) && (info.st_mode & 0222) == 0;
}
// Opens a path only to hand what the system holds of it to the disk with `how`.
bool sync(const std::string &path, int (*how)(int))
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && how(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}
} // namespace

bool removeFile(const std::u16string &path)
{
    std::string local;
    struct stat info
    {
    };
    // A link is judged by itself, so it can go even when its target is read-only or a directory.
    if (!localPath(path, local) || lstat(local.c_str(), &info) != 0 || S_ISDIR(info.st_mode)
        || isReadOnlyFile(local))
        return false;
    return unlink(local.c_str()) == 0;
}

// The source is opened and checked before File::create() touches the target, so a missing or
// irregular source leaves the target alone. From then on the old target is gone, and a copy that
// fails midway leaves neither old nor new.
bool copyFile(const std::u16string &from, const std::u16string &to)
{
    std::string source;
    if (!localPath(from, source))
        return false;
    const int in = open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info
    {
    };
    File out;
    if (fstat(in, &info) == 0 && S_ISREG(info.st_mode))
        out = File::create(to, AttributeArchive);
    bool copied = out.isOpen();
    static constexpr std::size_t kBlock = 256 * 1024;
    std::unique_ptr<char[]> buffer(copied ? new char[kBlock] : nullptr);
    for (ssize_t got = 0; copied;) {
        got = ::read(in, buffer.get(), kBlock);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Zero is the end of the source and means success; a negative count is a read error.
            copied = got == 0;
            break;
        }
        copied = out.write(buffer.get(), static_cast<std::size_t>(got));
    }
    // A full disk may show only when the data is flushed, so this result counts too.
    copied = copied && out.flush();
    ::close(in);
    if (out.isOpen()) {
        out.close();
        if (!copied)
            removeFile(to); // a cut copy must not pass for the file
    }
    return copied;
}

bool replaceFile(const std::u16string &from, const std::u16string &to)
{
    std::string source;
    std::string target;
    if (!localPath(from, source) || !localPath(to, target) || isReadOnlyFile(target)
        || rename(source.c_str(), target.c_str()) != 0)
        return false;
    // The rename lives in the directory: it is on the disk once the directory is.
    const std::size_t slash = target.rfind('/');
    // The directory to sync is "a" for "a/b", "/" for "/b" and "." for a bare "b".
    return sync(slash == std::string::npos ? "."
                    : slash == 0           ? "/"
                                           : target.substr(0, slash),
                fsync);
}

bool flushFileSystem(const std::u16string &path)
{
    std::string local;
    // syncfs() covers the whole file system behind the descriptor, so any path on it that can be
    // opened will do.
    return localPath(path, local) && sync(local, syncfs);
}

bool removeDirectory(const std::u16string &path)
{
    std::string local;
    struct stat info
    {
    };
    if (!localPath(path, local) || lstat(local.c_str(), &info) != 0)
        return false;
    // rmdir() refuses a link, hence unlink() for that case; it also refuses a directory that still
    // holds something.
    return S_ISLNK(info.st_mode) ? unlink(local.c_str()) == 0 : rmdir(local.c_str()) == 0;
}

std::u16string currentDirectory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return fromUtf8(buffer);
}

bool localTimeToFileTime(int year, int month, int day, int hour, int minute, int second,
                         FileTime &result)
{
    // mktime() would turn 31 April into 1 May instead of refusing it, so the check comes first.
    if (!isValidCalendarTime(year, month, day, hour, minute, second))
        return false;
    tm calendar {};
    // tm counts years from 1900 and months from 0: March 2024 is 124 and 2.
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    // A negative value lets mktime() work out whether daylight saving time applied on that date.
    calendar.tm_isdst = -1;
    const time_t seconds = mktime(&calendar);
    if (seconds == static_cast<time_t>(-1) && errno == EOVERFLOW)
        return false;
    result = static_cast<FileTime>(static_cast<long long>(seconds) * 10000000LL) + kUnixEpoch;
    return true;
}

} // namespace platform
