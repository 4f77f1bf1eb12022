// Extracts every entry of an archive as the installation does and prints each result, one line
// per entry: the index, the result in hexadecimal, and the cleaned name.
#include "archive/archivereader.h"
#include "platform/textcodec.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE DIRECTORY\n", argv[0]);
        return 2;
    }
    const archive::ArchiveHandle reader(archive::openArchive(platform::fromUtf8(argv[1])));
    if (!reader) {
        std::fprintf(stderr, "not an archive: %s\n", argv[1]);
        return 1;
    }
    archive::setBaseDirectory(reader.get(), platform::fromUtf8(argv[2]));
    archive::ArchiveEntry entry;
    archive::describeEntry(reader.get(), -1, entry);
    const int count = entry.index;
    for (int i = 0; i < count; ++i) {
        archive::ArchiveResult result = archive::describeEntry(reader.get(), i, entry);
        if (result == archive::ArchiveResult::Ok)
            result = archive::extractEntry(reader.get(), i, entry.name);
        std::printf("%d %x %s\n", i, static_cast<unsigned>(result),
                    platform::toUtf8(entry.name).c_str());
    }
    return 0;
}
