#include "archive/archivereader.h"
#include "archive/directorytail.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using archive::DirectoryTail;
using namespace scratch;

namespace {

struct RealArchive
{
    std::string bytes;
    std::size_t directoryStart = 0;
};

RealArchive infozipArchive()
{
    RealArchive real;
    real.bytes = readFile(std::string(BRIXELLE_REAL_ARCHIVES) + "/infozip_deflated.zip");
    real.directoryStart = real.bytes.find("PK\x01\x02");
    return real;
}

TEST(DirectoryTail, readsTheRecordsOfARealArchive)
{
    const RealArchive real = infozipArchive();
    DirectoryTail tail;
    std::string why;
    ASSERT_EQ(tail.parse(real.bytes.substr(real.directoryStart), real.directoryStart, why),
              DirectoryTail::Parsed::Read)
        << why;
    ASSERT_GE(tail.records().size(), 9u);
    for (const DirectoryTail::Record &record : tail.records()) {
        EXPECT_EQ(real.bytes.substr(record.localHeaderOffset, 4), "PK\x03\x04");
        EXPECT_EQ(real.bytes.substr(record.localHeaderOffset + 30, record.storedName.size()),
                  record.storedName);
    }
}

TEST(DirectoryTail, refusesWhatIsNoDirectoryThatBeginsThere)
{
    const RealArchive real = infozipArchive();
    const std::string tailBytes = real.bytes.substr(real.directoryStart);
    std::string saturated = tailBytes;
    saturated.replace(42, 4, "\xFF\xFF\xFF\xFF"); // the first record's offset, as zip64 writes it
    std::string zip64End = tailBytes;
    zip64End.replace(zip64End.rfind("PK\x05\x06"), 4, "PK\x06\x06");
    const struct
    {
        const char *name;
        std::string tail;
        std::uint64_t offset;
        DirectoryTail::Parsed parsed;
    } rows[] = {
        {"from elsewhere", tailBytes, real.directoryStart + 1, DirectoryTail::Parsed::Broken},
        {"cut short", tailBytes.substr(0, tailBytes.size() - 30), real.directoryStart,
         DirectoryTail::Parsed::Broken},
        {"a byte more", tailBytes + "x", real.directoryStart, DirectoryTail::Parsed::Broken},
        {"begun early", real.bytes.substr(real.directoryStart - 1), real.directoryStart - 1,
         DirectoryTail::Parsed::Broken},
        {"zip64 record", saturated, real.directoryStart, DirectoryTail::Parsed::Zip64},
        {"zip64 end", zip64End, real.directoryStart, DirectoryTail::Parsed::Zip64},
    };
    for (const auto &row : rows) {
        DirectoryTail tail;
        std::string why;
        EXPECT_EQ(tail.parse(row.tail, row.offset, why), row.parsed) << row.name;
        EXPECT_FALSE(why.empty()) << row.name;
        EXPECT_TRUE(tail.records().empty()) << row.name;
    }
}

// Some entries' local headers and data, moved together, with the directory written for them:
// an archive the reader unpacks to the same bytes as the whole one.
TEST(DirectoryTail, directoryForSomeEntriesMakesAWholeArchive)
{
    const RealArchive real = infozipArchive();
    DirectoryTail tail;
    std::string why;
    ASSERT_EQ(tail.parse(real.bytes.substr(real.directoryStart), real.directoryStart, why),
              DirectoryTail::Parsed::Read);
    const auto &records = tail.records();
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&records](std::size_t a, std::size_t b) {
        return records[a].localHeaderOffset < records[b].localHeaderOffset;
    });
    const auto endOf = [&](std::size_t position) {
        return position + 1 < order.size() ? records[order[position + 1]].localHeaderOffset
                                           : real.directoryStart;
    };
    // Every other entry in the file's order, the last one's span included.
    std::string subset;
    std::vector<std::size_t> chosen;
    std::vector<std::uint64_t> moved;
    for (std::size_t position = 1; position < order.size(); position += 2) {
        const std::uint64_t start = records[order[position]].localHeaderOffset;
        chosen.push_back(order[position]);
        moved.push_back(subset.size());
        subset += real.bytes.substr(start, endOf(position) - start);
    }
    subset += tail.directoryFor(chosen, moved, subset.size());

    const std::string scratch = makeScratchDirectory();
    writeFile(scratch + "/subset.zip", subset);
    const archive::ArchiveHandle whole(
        archive::openArchive(u16(std::string(BRIXELLE_REAL_ARCHIVES) + "/infozip_deflated.zip")));
    const archive::ArchiveHandle part(archive::openArchive(u16(scratch + "/subset.zip")));
    ASSERT_TRUE(whole && part);
    archive::ArchiveEntry counted;
    archive::describeEntry(part.get(), -1, counted);
    ASSERT_EQ(std::size_t(counted.index), chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        std::string fromPart, fromWhole;
        const auto into = [](std::string &out) {
            return [&out](const std::uint8_t *data, std::size_t size) {
                out.append(reinterpret_cast<const char *>(data), size);
                return true;
            };
        };
        archive::EntrySpan span;
        ASSERT_EQ(archive::locateEntry(part.get(), int(i), span), archive::ArchiveResult::Ok);
        EXPECT_EQ(span.storedName, records[chosen[i]].storedName);
        if (span.isDirectory)
            continue;
        ASSERT_EQ(archive::readEntry(part.get(), int(i), into(fromPart)),
                  archive::ArchiveResult::Ok)
            << span.storedName;
        ASSERT_EQ(archive::readEntry(whole.get(), int(chosen[i]), into(fromWhole)),
                  archive::ArchiveResult::Ok);
        EXPECT_EQ(fromPart, fromWhole) << span.storedName;
    }
    removeTree(scratch);
}

} // namespace
