#pragma once

#include "files.h"
#include "replacedfilereaper.h"

#include <cstdint>
#include <string>

namespace platform {

// A directory held open, so that what is made below it lands in this very directory whatever
// happens to its path meanwhile: a directory swapped for a link after it was opened is never
// followed. Children are named by one path component each.
class Directory
{
public:
    Directory() = default;
    ~Directory();
    Directory(Directory &&other) noexcept;
    Directory &operator=(Directory &&other) noexcept;
    Directory(const Directory &) = delete;
    Directory &operator=(const Directory &) = delete;

    // The directory a path names; links in the path are followed, as the caller chose it.
    static Directory open(const std::u16string &path);

    bool isOpen() const;
    // Whether this account owns the directory (on Windows, or SYSTEM or the administrators): one
    // that another user made is never taken as the program's own.
    bool ownerIsTrusted() const;
    // The sub-directory name, made first when createMissing and it does not exist. Refused when
    // it is a link or other reparse point, not a directory, or "..".
    Directory child(const std::u16string &name, bool createMissing) const;
    // Creates the file name in this directory. Where a writable file already holds the name, the
    // new one is written beside it, as writtenAs, and takes the name only in commitFile(), so
    // that a run cut short leaves the old file or the new one, never a part; a leftover of such
    // a run is replaced. A link in the name's place is refused and stays.
    File createFile(const std::u16string &name, std::uint32_t attributes,
                    std::u16string &writtenAs) const;
    // Gives a closed file written as writtenAs its name; nothing to do where that is its name
    // already. The file it replaces is let go by the reaper when one is given.
    bool commitFile(const std::u16string &writtenAs, const std::u16string &name,
                    ReplacedFileReaper *reaper = nullptr) const;
    // Removes a file that createFile() gave, which is not to be kept (written whole or not).
    void discardFile(const std::u16string &writtenAs) const;
    // What a new file is called beside the one it replaces.
    static std::u16string replacementName(const std::u16string &name);

private:
    void close();

    std::intptr_t m_handle = -1;
    std::u16string m_path; // where the system needs a path to name a child
};

} // namespace platform
