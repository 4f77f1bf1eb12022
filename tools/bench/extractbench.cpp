// Extracts an archive with the archive layer, as the installation does, or only inflates it
// (no file writes) for the floor of what extraction can cost. Prints the wall time in seconds.
#include "archive/archivereader.h"
#include "platform/textcodec.h"

#include <minizip/unzip.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// An entry that fails is counted and the loop goes on, so one bad entry still leaves the rest
// extracted; the result is 1 if the archive did not open or at least one entry failed.
int extract(const char *zip, const char *target)
{
    archive::ArchiveReader *reader = archive::openArchive(platform::fromUtf8(zip));
    if (!reader)
        return 1;
    archive::setBaseDirectory(reader, platform::fromUtf8(target));
    archive::ArchiveEntry entry;
    // Index -1 describes the archive as a whole, and entry.index then holds the number of entries;
    // read it before the loop reuses entry.
    archive::describeEntry(reader, -1, entry);
    const int count = entry.index;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        archive::describeEntry(reader, i, entry);
        failed +=
            archive::extractEntry(reader, i, entry.name) == archive::ArchiveResult::Ok ? 0 : 1;
    }
    archive::closeArchive(reader);
    return failed ? 1 : 0;
}

int inflateOnly(const char *zip)
{
    unzFile file = unzOpen64(zip);
    if (!file)
        return 1;
    std::vector<char> buffer(16384);
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        if (unzOpenCurrentFile(file) != UNZ_OK)
            return 1;
        // The inflated bytes are overwritten by the next read; a 40000-byte entry takes reads of
        // 16384, 16384 and 7232, then 0 ends the loop.
        while (unzReadCurrentFile(file, buffer.data(), unsigned(buffer.size())) > 0) { }
        unzCloseCurrentFile(file);
    }
    unzClose(file);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s extract ZIP DIR | inflate ZIP\n", argv[0]);
        return 2;
    }
    // The steady clock ignores changes to the system time; the span includes opening the archive.
    const auto start = std::chrono::steady_clock::now();
    const int result =
        std::strcmp(argv[1], "inflate") == 0 ? inflateOnly(argv[2]) : extract(argv[2], argv[3]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    // The time is printed even when the run failed, so check the exit code before using it.
    return result;
}
