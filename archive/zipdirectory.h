#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class File;
}

namespace archive {

// One record of the central directory, with zip64 sizes and offsets already applied.
struct CentralRecord
{
    std::uint16_t versionMadeBy = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t localHeaderOffset = 0; // from the start of the file, any prefix included
    std::uint32_t externalAttributes = 0;
    std::string storedName; // the name's bytes as stored
};

// The central directory of a ZIP archive, read in one block when the archive is opened. The
// records are parsed once to find where each begins, so reaching entry i costs nothing more.
class ZipDirectory
{
public:
    // False when the file has no end record, spans disks, or its directory is inconsistent: it
    // does not fit the file, announces more records than it can hold, or a record runs past it.
    bool read(platform::File &file);

    // Entries the end record announces.
    std::uint64_t entryCount() const { return m_entryCount; }
    // False for an index beyond the last record that could be parsed whole.
    bool record(std::uint64_t index, CentralRecord &out) const;
    // Where the entry's local header and data must end: the next entry's header in file order,
    // or the directory. An entry whose header another entry shares has no room at all.
    std::uint64_t dataLimit(std::uint64_t index) const;

private:
    bool findEndRecord(platform::File &file, long long fileSize);
    bool indexRecords();
    void findDataLimits();

    std::vector<std::uint8_t> m_directory;
    std::vector<std::uint32_t> m_recordStarts;
    std::vector<std::uint64_t> m_dataLimits;
    std::uint64_t m_entryCount = 0;
    std::uint64_t m_directoryOffset = 0; // where the directory lies in the file
    std::uint64_t m_directorySize = 0;
    long long m_prefix = 0; // bytes in front of the archive (a self-extractor's stub)
};

} // namespace archive
