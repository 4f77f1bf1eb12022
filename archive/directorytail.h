#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive {

// The end of a ZIP archive, from its central directory on, as an update fetches it: the records
// of every entry, whose attributes and times a full unpacking takes from there. Only what a
// 32-bit directory describes is read; a zip64 archive is fetched whole instead.
class DirectoryTail
{
public:
    struct Record
    {
        std::uint64_t localHeaderOffset = 0;
        std::uint64_t uncompressedSize = 0;
        std::string storedName;
        std::string bytes; // the whole record as stored
    };

    enum class Parsed {
        Read,
        Zip64, // a directory that only zip64 records describe whole
        Broken, // not a central directory that begins at the offset and ends in an end record
    };
    // tail: the archive's bytes from `offset` to its end; why is set unless Read.
    Parsed parse(const std::string &tail, std::uint64_t offset, std::string &why);
    const std::vector<Record> &records() const { return m_records; }

    // A whole archive of some of the entries: `moved[i]` is where the local header of
    // records()[chosen[i]] now lies in a file whose entries end at directoryOffset. Its
    // directory and end record, to be written at directoryOffset.
    std::string directoryFor(const std::vector<std::size_t> &chosen,
                             const std::vector<std::uint64_t> &moved,
                             std::uint64_t directoryOffset) const;

private:
    std::vector<Record> m_records;
};

} // namespace archive
