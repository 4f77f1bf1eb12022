#include "directorytail.h"

#include "littleendian.h"
#include "zipformat.h"

namespace archive {

namespace {
using namespace zipformat;

const std::uint8_t *at(const std::string &bytes, std::size_t offset)
{
    return reinterpret_cast<const std::uint8_t *>(bytes.data()) + offset;
}

void put16(std::string &out, std::size_t offset, std::uint32_t value)
{
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string &out, std::size_t offset, std::uint64_t value)
{
    put16(out, offset, static_cast<std::uint32_t>(value & 0xFFFF));
    put16(out, offset + 2, static_cast<std::uint32_t>((value >> 16) & 0xFFFF));
}

} // namespace

DirectoryTail::Parsed DirectoryTail::parse(const std::string &tail, std::uint64_t offset,
                                           std::string &why)
{
    std::vector<Record> records;
    std::size_t next = 0;
    while (next + 4 <= tail.size() && read32(at(tail, next)) == kCentralSignature) {
        if (next + kCentralBytes > tail.size()) {
            why = "a directory record is cut short";
            return Parsed::Broken;
        }
        const std::uint8_t *record = at(tail, next);
        const std::size_t size =
            kCentralBytes + read16(record + 28) + read16(record + 30) + read16(record + 32);
        if (next + size > tail.size()) {
            why = "a directory record is cut short";
            return Parsed::Broken;
        }
        Record parsed;
        parsed.localHeaderOffset = read32(record + 42);
        parsed.uncompressedSize = read32(record + 24);
        if (parsed.localHeaderOffset == kSaturated32 || parsed.uncompressedSize == kSaturated32
            || read32(record + 20) == kSaturated32 || read16(record + 34) != 0) {
            why = "the directory needs zip64 or spans disks";
            return Parsed::Zip64;
        }
        parsed.storedName = tail.substr(next + kCentralBytes, read16(record + 28));
        parsed.bytes = tail.substr(next, size);
        records.push_back(std::move(parsed));
        next += size;
    }
    if (next + 4 <= tail.size() && read32(at(tail, next)) == kZip64EndSignature) {
        why = "the directory ends in a zip64 record";
        return Parsed::Zip64;
    }
    if (next + kEndBytes > tail.size() || read32(at(tail, next)) != kEndSignature) {
        why = "the directory does not begin where the index's entries end";
        return Parsed::Broken;
    }
    const std::uint8_t *end = at(tail, next);
    if (read16(end + 10) != records.size() || read32(end + 16) != offset || read32(end + 12) != next
        || next + kEndBytes + read16(end + 20) != tail.size()) {
        why = "the end record does not describe the directory";
        return Parsed::Broken;
    }
    m_records = std::move(records);
    return Parsed::Read;
}

std::string DirectoryTail::directoryFor(const std::vector<std::size_t> &chosen,
                                        const std::vector<std::uint64_t> &moved,
                                        std::uint64_t directoryOffset) const
{
    std::string out;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        std::string record = m_records[chosen[i]].bytes;
        put32(record, 42, moved[i]);
        out += record;
    }
    std::string end(kEndBytes, '\0');
    put32(end, 0, kEndSignature);
    put16(end, 8, static_cast<std::uint32_t>(chosen.size()));
    put16(end, 10, static_cast<std::uint32_t>(chosen.size()));
    put32(end, 12, out.size());
    put32(end, 16, directoryOffset);
    return out + end;
}

} // namespace archive
