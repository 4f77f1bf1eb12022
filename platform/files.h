#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// File-system work of the archive layer, in the Windows functions' terms: UTF-16 paths in which
// either slash separates, Windows attribute bits and FILETIME values.
namespace platform {

class Directory;

// 100-nanosecond intervals since 1601-01-01 UTC. Zero means "leave this time unchanged".
using FileTime = std::uint64_t;

enum FileAttribute : std::uint32_t {
    AttributeReadOnly = 0x1,
    AttributeHidden = 0x2,
    AttributeSystem = 0x4,
    AttributeDirectory = 0x10,
    AttributeArchive = 0x20,
};

enum class SeekOrigin { Begin, Current, End };

// An open file, closed when it goes out of scope.
class File
{
public:
    File() = default;
    ~File();
    File(File &&other) noexcept;
    File &operator=(File &&other) noexcept;
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // Shared for reading by others, never for writing.
    static File openForReading(const std::u16string &path);
    // A file whose bytes are checked and then used: a regular file, never opened through a link,
    // that nobody else can change while it is open. On Windows no one may write, rename or remove
    // it meanwhile; elsewhere it must belong to this process's user, and write access for others
    // is taken away. Refused with why set otherwise.
    static File openHeld(const std::u16string &path, std::u16string &why);
    // Creates the file or replaces an existing one, which must be writable: an existing
    // read-only file is refused and stays as it was.
    static File create(const std::u16string &path, std::uint32_t attributes);
    // A file the program writes on the user's behalf, such as its log: opened to append to,
    // emptied first, or read and written with its bytes kept; created when missing. Never opened
    // through a link (a dangling one included, or a second name of a file), never anything but
    // a regular file, and never a file of another account (on Windows one not owned by this
    // account, SYSTEM or the administrators): those are refused with why set, and nothing is
    // written to them.
    enum class WriteMode { Append, Replace, Keep };
    static File openOwnFile(const std::u16string &path, WriteMode mode, std::u16string &why);

    bool isOpen() const;
    long long read(void *buffer, std::size_t size); // -1 on error, 0 at the end
    // From an offset, leaving the file's position alone: threads may share one open file.
    long long readAt(std::uint64_t offset, void *buffer, std::size_t size);
    bool write(const void *buffer, std::size_t size);
    bool seek(long long offset, SeekOrigin origin);
    long long tell() const;
    // The file's size, -1 when it cannot be read; and a new size, cutting or extending it.
    long long size() const;
    bool resize(long long size);
    bool setTimes(FileTime creation, FileTime access, FileTime modification);
    // Hands what the system still holds of the file to the disk, so that a power cut after this
    // cannot leave it empty.
    bool flush();
    void close();

private:
    friend class Directory;
    std::intptr_t m_handle = -1;
};

bool pathExists(const std::u16string &path);
// Windows attribute bits of a file or directory; kNoAttributes when it cannot be read.
constexpr std::uint32_t kNoAttributes = 0xFFFFFFFFu;
std::uint32_t fileAttributes(const std::u16string &path);
bool fileTimes(const std::u16string &path, FileTime &access, FileTime &modification);
bool createDirectory(const std::u16string &path);

// The file operations of the installation and the removal, with Windows' rules on both systems:
// a read-only file is never removed or replaced, and a link is removed as itself, never
// followed. Each returns whether it did what it says.
bool removeFile(const std::u16string &path);
// Copies the bytes of a regular file, on the disk when it returns; to is replaced unless it is
// read-only.
bool copyFile(const std::u16string &from, const std::u16string &to);
// The same from a file already open, read from its start whatever its position, so that what was
// checked through that handle is what is copied.
bool copyOpenFile(File &from, const std::u16string &to);
// Moves a file of the same directory over to, unless to is read-only; the new name is on the
// disk when it returns.
bool replaceFile(const std::u16string &from, const std::u16string &to);
// Hands everything written to the file system that holds path to the disk.
bool flushFileSystem(const std::u16string &path);
// Removes an empty directory, or a link to one as itself.
bool removeDirectory(const std::u16string &path);
// Removes a directory with everything below it. A link, at the top or anywhere below, is
// removed as itself and never followed, and read-only files stay, with the directories that
// hold them. `each` hears of every entry tried and whether it went. `removedLast` names an
// entry of the top directory that goes only after every other one, so that a removal cut short
// leaves it. Returns how many entries stay; a path that does not exist is removed already.
using RemovalReport = std::function<void(const std::u16string &path, bool removed)>;
int removeTree(const std::u16string &path, const RemovalReport &each = {},
               const std::u16string &removedLast = {});
// The same for a tree this program made and can prove it made: its top, as itself (a link is
// never followed to learn it), must belong to this account (on Windows, or SYSTEM or the
// administrators); another's stays whole, reported as not removed.
int removeOwnTree(const std::u16string &path, const RemovalReport &each = {});
std::u16string currentDirectory();

// A calendar time read as local time, converted to UTC. False when it is not a valid time.
bool localTimeToFileTime(int year, int month, int day, int hour, int minute, int second,
                         FileTime &result);

} // namespace platform
