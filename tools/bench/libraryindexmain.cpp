// Prints the library index of a ZIP (archive/libraryindex.h), for the update benchmark to publish
// beside its archives.
#include "archive/libraryindex.h"
#include "platform/textcodec.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ARCHIVE\n", argv[0]);
        return 2;
    }
    archive::LibraryIndex index;
    std::string why;
    if (!archive::LibraryIndex::fromArchive(platform::fromUtf8(argv[1]), index, why)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
        return 1;
    }
    const std::string text = index.toText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
