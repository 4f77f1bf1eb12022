#include "libraryindex.h"

#include "archivereader.h"

#include "platform/files.h"
#include "verify/blake2b512.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

namespace archive {

namespace {

constexpr char kHeader[] = "brixelle-library-index 1";
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF"; // RFC 3986's preference for %XX

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string hexOf(const LibraryIndexEntry::Hash &hash)
{
    std::string text;
    text.reserve(hash.size() * 2);
    for (const unsigned char byte : hash) {
        text.push_back(kHexDigits[byte >> 4]);
        text.push_back(kHexDigits[byte & 15]);
    }
    return text;
}

// Lower case only, so that one index has one text and its signature one meaning.
bool parseHash(const std::string &text, LibraryIndexEntry::Hash &hash)
{
    if (text.size() != hash.size() * 2)
        return false;
    for (std::size_t i = 0; i < hash.size(); ++i) {
        const char high = text[2 * i];
        const char low = text[2 * i + 1];
        if ((high >= 'A' && high <= 'F') || (low >= 'A' && low <= 'F'))
            return false;
        const int h = hexValue(high);
        const int l = hexValue(low);
        if (h < 0 || l < 0)
            return false;
        hash[i] = static_cast<unsigned char>(h * 16 + l);
    }
    return true;
}

// Plain decimal: no sign, no leading zero but for 0 itself, nothing beyond 64 bits.
bool parseNumber(const std::string &text, std::uint64_t &value)
{
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0'))
        return false;
    std::uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (result > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    return true;
}

// The fields of a line split at single spaces; an empty field (two spaces, or one at either
// end) makes the line malformed.
std::vector<std::string> fieldsOf(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        fields.push_back(line.substr(start, space - start));
        if (space == std::string::npos)
            return fields;
        start = space + 1;
    }
}

bool fails(std::string &why, std::size_t lineNumber, const std::string &what)
{
    why = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

bool hashWholeFile(platform::File &file, LibraryIndexEntry::Hash &hash, std::uint64_t &size)
{
    verify::Blake2b512 hasher;
    if (!hasher.restart())
        return false;
    std::vector<unsigned char> buffer(1 << 20);
    size = 0;
    for (;;) {
        const long long got = file.readAt(size, buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            return hasher.finish(hash);
        if (!hasher.update(buffer.data(), static_cast<std::size_t>(got)))
            return false;
        size += static_cast<std::uint64_t>(got);
    }
}

} // namespace

bool LibraryIndexEntry::operator==(const LibraryIndexEntry &other) const
{
    return offset == other.offset && span == other.span && size == other.size && hash == other.hash
        && name == other.name;
}

bool LibraryIndex::operator==(const LibraryIndex &other) const
{
    return archiveSize == other.archiveSize && archiveHash == other.archiveHash
        && entries == other.entries;
}

std::string percentEncoded(const std::string &bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            text.push_back(c);
            continue;
        }
        text.push_back('%');
        text.push_back(kUpperHexDigits[byte >> 4]);
        text.push_back(kUpperHexDigits[byte & 15]);
    }
    return text;
}

bool percentDecoded(const std::string &text, std::string &bytes)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            if (!isUnreserved(c))
                return false;
            decoded.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    bytes = std::move(decoded);
    return true;
}

bool LibraryIndex::parse(const std::string &text, LibraryIndex &index, std::string &why)
{
    LibraryIndex parsed;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    bool archiveSeen = false;
    while (start < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return fails(why, lineNumber, "the line does not end in a line feed");
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (lineNumber == 1) {
            if (line != kHeader)
                return fails(why, lineNumber, std::string("expected \"") + kHeader + "\"");
            continue;
        }
        const std::vector<std::string> fields = fieldsOf(line);
        if (lineNumber == 2) {
            if (fields.size() != 3 || fields[0] != "archive")
                return fails(why, lineNumber, "expected \"archive <size> <hash>\"");
            if (!parseNumber(fields[1], parsed.archiveSize))
                return fails(why, lineNumber, "the archive's size is not a decimal number");
            if (!parseHash(fields[2], parsed.archiveHash))
                return fails(why, lineNumber,
                             "the archive's hash is not 128 lower-case hexadecimal digits");
            archiveSeen = true;
            continue;
        }
        if (fields.size() != 6 || fields[0] != "entry")
            return fails(why, lineNumber,
                         "expected \"entry <offset> <span> <size> <hash> <name>\"");
        LibraryIndexEntry entry;
        if (!parseNumber(fields[1], entry.offset) || !parseNumber(fields[2], entry.span)
            || !parseNumber(fields[3], entry.size))
            return fails(why, lineNumber, "an offset, span or size is not a decimal number");
        if (!parseHash(fields[4], entry.hash))
            return fails(why, lineNumber, "the hash is not 128 lower-case hexadecimal digits");
        if (!percentDecoded(fields[5], entry.name))
            return fails(why, lineNumber, "the name is not percent-encoded");
        if (entry.name.empty())
            return fails(why, lineNumber, "the name is empty");
        // A local header alone takes 30 bytes and the name.
        if (entry.span < 30 + entry.name.size())
            return fails(why, lineNumber, "the span is too short for the entry's header");
        if (entry.offset > parsed.archiveSize || entry.span > parsed.archiveSize - entry.offset)
            return fails(why, lineNumber, "the entry lies beyond the end of the archive");
        parsed.entries.push_back(std::move(entry));
    }
    if (!archiveSeen)
        return fails(why, lineNumber + 1, "the index ends before its \"archive\" line");
    // Entries are listed in the directory's order, which need not be the file's.
    std::vector<const LibraryIndexEntry *> byOffset;
    for (const LibraryIndexEntry &entry : parsed.entries)
        byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(),
              [](const LibraryIndexEntry *a, const LibraryIndexEntry *b) {
                  return a->offset < b->offset;
              });
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        if (byOffset[i - 1]->offset + byOffset[i - 1]->span > byOffset[i]->offset) {
            why = "the entries " + percentEncoded(byOffset[i - 1]->name) + " and "
                + percentEncoded(byOffset[i]->name) + " overlap";
            return false;
        }
    }
    index = std::move(parsed);
    return true;
}

std::string LibraryIndex::toText() const
{
    std::string text = std::string(kHeader) + "\n";
    text += "archive " + std::to_string(archiveSize) + " " + hexOf(archiveHash) + "\n";
    for (const LibraryIndexEntry &entry : entries)
        text += "entry " + std::to_string(entry.offset) + " " + std::to_string(entry.span) + " "
            + std::to_string(entry.size) + " " + hexOf(entry.hash) + " "
            + percentEncoded(entry.name) + "\n";
    return text;
}

bool LibraryIndex::fromArchive(const std::u16string &path, LibraryIndex &index, std::string &why)
{
    platform::File file = platform::File::openForReading(path);
    if (!file.isOpen()) {
        why = "the archive cannot be opened";
        return false;
    }
    LibraryIndex built;
    if (!hashWholeFile(file, built.archiveHash, built.archiveSize)) {
        why = "the archive cannot be read";
        return false;
    }
    const ArchiveHandle reader(openArchive(std::move(file)));
    if (!reader) {
        why = "the file is not a ZIP archive the setup can read";
        return false;
    }
    ArchiveEntry counted;
    describeEntry(reader.get(), -1, counted);
    for (int i = 0; i < counted.index; ++i) {
        EntrySpan span;
        const auto damaged = [&](const char *what, ArchiveResult result) {
            why = "entry " + std::to_string(i) + " (" + percentEncoded(span.storedName)
                + "): " + what + " (0x";
            for (int shift = 28; shift >= 0; shift -= 4)
                why.push_back(kHexDigits[(static_cast<std::uint32_t>(result) >> shift) & 15]);
            why += ")";
            return false;
        };
        if (const ArchiveResult located = locateEntry(reader.get(), i, span);
            located != ArchiveResult::Ok)
            return damaged("its local header does not agree with the directory", located);
        LibraryIndexEntry entry;
        entry.offset = span.offset;
        entry.span = span.size;
        entry.name = span.storedName;
        verify::Blake2b512 hasher;
        bool hashed = hasher.restart();
        if (!span.isDirectory) {
            entry.size = span.uncompressedSize;
            const ArchiveResult read = readEntry(
                reader.get(), i, [&hasher, &hashed](const std::uint8_t *data, std::size_t size) {
                    hashed = hasher.update(data, size);
                    return hashed;
                });
            if (read != ArchiveResult::Ok)
                return damaged("its data cannot be read whole", read);
        }
        if (!hashed || !hasher.finish(entry.hash)) {
            why = "BLAKE2b-512 failed";
            return false;
        }
        built.entries.push_back(std::move(entry));
    }
    index = std::move(built);
    return true;
}

} // namespace archive
