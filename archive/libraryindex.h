#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace archive {

struct ArchiveReader;

// One entry of the library archive as its index describes it.
struct LibraryIndexEntry
{
    using Hash = std::array<unsigned char, 64>; // BLAKE2b-512

    std::uint64_t offset = 0; // of its local header in the archive
    std::uint64_t span = 0; // from the local header to the end of its data, descriptor included
    std::uint64_t size = 0; // uncompressed; 0 for a directory
    Hash hash {}; // of the uncompressed bytes
    std::string name; // the name's bytes as the archive stores them

    bool operator==(const LibraryIndexEntry &other) const;
    bool operator!=(const LibraryIndexEntry &other) const { return !(*this == other); }
};

// The signed description of home.zip that lets an update fetch only the entries that changed:
// the archive's size and hash, then every entry in central-directory order. Its text:
//
//     brixelle-library-index 1
//     archive <size> <BLAKE2b-512 hex>
//     entry <offset> <span> <size> <BLAKE2b-512 hex> <percent-encoded name>
//
// every line ending in "\n", numbers in decimal, hashes in lower-case hex, and names with only
// RFC 3986's unreserved characters left as they are.
class LibraryIndex
{
public:
    std::uint64_t archiveSize = 0;
    LibraryIndexEntry::Hash archiveHash {};
    std::vector<LibraryIndexEntry> entries;

    // False with why set ("line 4: ...") for anything but the text above, and for an index
    // that cannot describe a ZIP: an entry that lies beyond the archive or overlaps another.
    static bool parse(const std::string &text, LibraryIndex &index, std::string &why);
    std::string toText() const;

    // The index of the archive at path, read with the archive layer's own reader: false with
    // why set when it cannot be read, or an entry's header or data are damaged.
    static bool fromArchive(const std::u16string &path, LibraryIndex &index, std::string &why);

    bool operator==(const LibraryIndex &other) const;
    bool operator!=(const LibraryIndex &other) const { return !(*this == other); }
};

std::string percentEncoded(const std::string &bytes);
// False for a '%' not followed by two hex digits, or a character that should have been encoded.
bool percentDecoded(const std::string &text, std::string &bytes);

} // namespace archive
