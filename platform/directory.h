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
    // The sub-directory name, made first when createMissing and it does not exist. Refused when
    // it is a link or other reparse point, not a directory, or "..".
    Directory child(const std::u16string &name, bool createMissing) const;
    // Creates the file name in this directory, or replaces an existing writable one, as
    // File::create does; a link in its place is refused and stays. A replaced file is let go
    // by the reaper when one is given.
    File createFile(const std::u16string &name, std::uint32_t attributes,
                    ReplacedFileReaper *reaper = nullptr) const;

private:
    void close();

    std::intptr_t m_handle = -1;
    std::u16string m_path; // where the system needs a path to name a child
};

} // namespace platform
