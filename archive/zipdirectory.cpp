#include "zipdirectory.h"

#include "littleendian.h"
#include "zipformat.h"

#include "platform/files.h"

#include <algorithm>
#include <cstdint>

namespace archive {

namespace {
using namespace zipformat;
constexpr std::size_t kMaxCommentBytes = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// The directory is held whole; a larger one than this (some millions of entries) is refused
// rather than allowed to claim memory a damaged size field asks for.
constexpr std::uint64_t kMaxDirectoryBytes = 256ull << 20;

bool readAt(platform::File &file, long long offset, void *buffer, std::size_t size)
{
    return offset >= 0 && file.seek(offset, platform::SeekOrigin::Begin)
        && file.read(buffer, size) == static_cast<long long>(size);
}

// The zip64 extra of a central record holds, in this order, each field that is saturated in
// the record itself.
bool applyZip64Extra(const std::uint8_t *extra, std::size_t size, std::uint16_t diskStart,
                     CentralRecord &record)
{
    for (std::size_t at = 0; at + 4 <= size;) {
        const std::uint16_t id = read16(extra + at);
        const std::size_t blockSize = read16(extra + at + 2);
        const std::size_t end = std::min(at + 4 + blockSize, size);
        if (id == kZip64ExtraId) {
            std::size_t next = at + 4;
            for (std::uint64_t *field :
                 {&record.uncompressedSize, &record.compressedSize, &record.localHeaderOffset}) {
                if (*field != kSaturated32)
                    continue;
                if (next + 8 > end)
                    return false;
                *field = read64(extra + next);
                next += 8;
            }
            return diskStart != kSaturated16 || next + 4 <= end;
        }
        at += 4 + blockSize;
    }
    return record.uncompressedSize != kSaturated32 && record.compressedSize != kSaturated32
        && record.localHeaderOffset != kSaturated32;
}

} // namespace

bool ZipDirectory::read(platform::File &file)
{
    if (!file.seek(0, platform::SeekOrigin::End))
        return false;
    const long long fileSize = file.tell();
    if (fileSize < static_cast<long long>(kEndBytes) || !findEndRecord(file, fileSize))
        return false;
    // Every central record takes at least its fixed part: a count that cannot fit is a lie.
    if (m_directorySize > kMaxDirectoryBytes || m_entryCount > m_directorySize / kCentralBytes)
        return false;
    m_directory.resize(static_cast<std::size_t>(m_directorySize));
    if (!m_directory.empty()
        && !readAt(file, static_cast<long long>(m_directoryOffset) + m_prefix, m_directory.data(),
                   m_directory.size()))
        return false;
    if (!indexRecords())
        return false;
    findDataLimits();
    return true;
}

bool ZipDirectory::findEndRecord(platform::File &file, long long fileSize)
{
    // The end record closes the file, followed only by its comment: the last signature in the
    // final 64 KiB that leaves room for a whole record is it.
    const std::size_t tailSize =
        static_cast<std::size_t>(std::min<long long>(fileSize, kEndBytes + kMaxCommentBytes));
    const long long tailStart = fileSize - static_cast<long long>(tailSize);
    std::vector<std::uint8_t> tail(tailSize);
    if (!readAt(file, tailStart, tail.data(), tail.size()))
        return false;
    std::size_t found = tailSize - kEndBytes + 1;
    while (found-- > 0) {
        if (read32(&tail[found]) == kEndSignature)
            break;
    }
    if (found == static_cast<std::size_t>(-1))
        return false;
    const std::uint8_t *end = &tail[found];
    const long long endPosition = tailStart + static_cast<long long>(found);
    const bool singleDisk =
        read16(end + 4) == 0 && read16(end + 6) == 0 && read16(end + 8) == read16(end + 10);
    m_entryCount = read16(end + 10);
    m_directorySize = read32(end + 12);
    m_directoryOffset = read32(end + 16);
    long long directoryEnd = endPosition;

    // A zip64 archive puts its locator right in front of the end record; the locator names
    // the zip64 end record, which sits right in front of it unless bytes were prepended.
    std::uint8_t locator[kZip64LocatorBytes];
    const long long locatorPosition = endPosition - static_cast<long long>(kZip64LocatorBytes);
    if (readAt(file, locatorPosition, locator, sizeof locator)
        && read32(locator) == kZip64LocatorSignature) {
        if (read32(locator + 4) != 0 || read32(locator + 16) > 1)
            return false;
        std::uint8_t end64[kZip64EndBytes];
        const long long adjacent = locatorPosition - static_cast<long long>(kZip64EndBytes);
        const std::uint64_t named = read64(locator + 8);
        long long position = named < static_cast<std::uint64_t>(locatorPosition)
            ? static_cast<long long>(named)
            : adjacent;
        if (!readAt(file, position, end64, sizeof end64) || read32(end64) != kZip64EndSignature) {
            position = adjacent;
            if (!readAt(file, position, end64, sizeof end64) || read32(end64) != kZip64EndSignature)
                return false;
        }
        if (read32(end64 + 16) != 0 || read32(end64 + 20) != 0
            || read64(end64 + 24) != read64(end64 + 32))
            return false;
        m_entryCount = read64(end64 + 32);
        m_directorySize = read64(end64 + 40);
        m_directoryOffset = read64(end64 + 48);
        directoryEnd = position;
    } else if (!singleDisk) {
        // Only a zip64 archive may leave its disk fields saturated: its zip64 record says.
        return false;
    }

    // Whatever lies between where the directory says it ends and where it does is a prefix.
    if (m_directoryOffset > static_cast<std::uint64_t>(directoryEnd)
        || m_directorySize > static_cast<std::uint64_t>(directoryEnd) - m_directoryOffset)
        return false;
    m_prefix = directoryEnd - static_cast<long long>(m_directoryOffset + m_directorySize);
    return true;
}

bool ZipDirectory::indexRecords()
{
    m_recordStarts.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(m_entryCount, m_directory.size() / kCentralBytes)));
    std::size_t at = 0;
    while (m_recordStarts.size() < m_entryCount) {
        if (at + kCentralBytes > m_directory.size())
            return false;
        const std::uint8_t *record = &m_directory[at];
        // A damaged record stops the walk there: the entries before it can still be had.
        if (read32(record) != kCentralSignature)
            break;
        const std::size_t size =
            kCentralBytes + read16(record + 28) + read16(record + 30) + read16(record + 32);
        if (at + size > m_directory.size())
            return false;
        m_recordStarts.push_back(static_cast<std::uint32_t>(at));
        at += size;
    }
    return true;
}

void ZipDirectory::findDataLimits()
{
    // Each entry's header and data must end before the next entry's header begins, in file
    // order: entries that share bytes would let a small archive unpack without end.
    std::vector<std::pair<std::uint64_t, std::size_t>> starts;
    starts.reserve(m_recordStarts.size());
    for (std::size_t index = 0; index < m_recordStarts.size(); ++index) {
        CentralRecord parsed;
        if (record(index, parsed))
            starts.emplace_back(parsed.localHeaderOffset, index);
    }
    std::sort(starts.begin(), starts.end());
    const std::uint64_t directoryStart = m_directoryOffset + static_cast<std::uint64_t>(m_prefix);
    m_dataLimits.assign(m_recordStarts.size(), 0);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const bool sharesHeader = (i > 0 && starts[i - 1].first == starts[i].first)
            || (i + 1 < starts.size() && starts[i + 1].first == starts[i].first);
        const std::uint64_t next = i + 1 < starts.size() ? starts[i + 1].first : directoryStart;
        m_dataLimits[starts[i].second] = sharesHeader ? starts[i].first : next;
    }
}

std::uint64_t ZipDirectory::dataLimit(std::uint64_t index) const
{
    return index < m_dataLimits.size() ? m_dataLimits[static_cast<std::size_t>(index)] : 0;
}

bool ZipDirectory::record(std::uint64_t index, CentralRecord &out) const
{
    if (index >= m_recordStarts.size())
        return false;
    const std::uint8_t *record = &m_directory[m_recordStarts[static_cast<std::size_t>(index)]];
    CentralRecord parsed;
    parsed.versionMadeBy = read16(record + 4);
    parsed.flags = read16(record + 8);
    parsed.method = read16(record + 10);
    parsed.dosTime = read16(record + 12);
    parsed.dosDate = read16(record + 14);
    parsed.crc = read32(record + 16);
    parsed.compressedSize = read32(record + 20);
    parsed.uncompressedSize = read32(record + 24);
    const std::size_t nameSize = read16(record + 28);
    const std::size_t extraSize = read16(record + 30);
    const std::uint16_t diskStart = read16(record + 34);
    parsed.externalAttributes = read32(record + 38);
    parsed.localHeaderOffset = read32(record + 42);
    parsed.storedName.assign(reinterpret_cast<const char *>(record + kCentralBytes), nameSize);
    if (!applyZip64Extra(record + kCentralBytes + nameSize, extraSize, diskStart, parsed))
        return false;
    if (parsed.localHeaderOffset > static_cast<std::uint64_t>(INT64_MAX - m_prefix))
        return false;
    parsed.localHeaderOffset += static_cast<std::uint64_t>(m_prefix);
    out = std::move(parsed);
    return true;
}

} // namespace archive
