// Opens, describes and extracts arbitrary bytes as an archive in a scratch directory, and stops
// at the first file or directory that appears anywhere but under the base directory.
#include "archive/archivereader.h"
#include "platform/textcodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string scratch;

void removeTree(const std::string &path)
{
    nftw(
        path.c_str(),
        [](const char *entry, const struct stat *, int, struct FTW *) {
            chmod(entry, 0700);
            return remove(entry);
        },
        16, FTW_DEPTH | FTW_PHYS);
}

// Everything in the scratch directory must be the input, the (empty) working directory, or
// lie under the base directory a/b/base.
void checkNothingEscaped(const std::string &dir, const std::string &relative)
{
    DIR *listing = opendir(dir.c_str());
    if (!listing)
        return;
    while (const dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative.empty() ? name : relative + "/" + name;
        if (path == "input.zip" || path == "cwd" || path == "a" || path == "a/b"
            || path == "a/b/base" || path.rfind("a/b/base/", 0) == 0) {
            if (path == "a" || path == "a/b" || path == "cwd")
                checkNothingEscaped(dir + "/" + name, path);
            continue;
        }
        std::fprintf(stderr, "created outside the base directory: %s\n", path.c_str());
        std::abort();
    }
    closedir(listing);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // On tmpfs where there is one: every run writes and removes files.
    char pattern[] = "/dev/shm/brixelle-fuzz-XXXXXX";
    char fallback[] = "/tmp/brixelle-fuzz-XXXXXX";
    if (mkdtemp(pattern))
        scratch = pattern;
    else if (mkdtemp(fallback))
        scratch = fallback;
    else
        std::abort();
    mkdir((scratch + "/cwd").c_str(), 0700);
    mkdir((scratch + "/a").c_str(), 0700);
    mkdir((scratch + "/a/b").c_str(), 0700);
    if (chdir((scratch + "/cwd").c_str()) != 0)
        std::abort();
    std::atexit([] { removeTree(scratch); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input = scratch + "/input.zip";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    const std::string base = scratch + "/a/b/base";
    if (archive::ArchiveReader *reader = archive::openArchive(platform::fromUtf8(input))) {
        archive::setBaseDirectory(reader, platform::fromUtf8(base));
        archive::ArchiveEntry entry;
        archive::describeEntry(reader, -1, entry);
        const int count = entry.index < 64 ? entry.index : 64;
        for (int i = 0; i < count; ++i) {
            if (archive::describeEntry(reader, i, entry) == archive::ArchiveResult::Ok)
                archive::extractEntry(reader, i, entry.name);
        }
        archive::closeArchive(reader);
    }
    checkNothingEscaped(scratch, "");
    DIR *cwd = opendir((scratch + "/cwd").c_str());
    int entries = 0;
    while (cwd && readdir(cwd))
        ++entries;
    if (cwd)
        closedir(cwd);
    if (entries > 2) {
        std::fprintf(stderr, "created in the working directory\n");
        std::abort();
    }
    removeTree(base);
    return 0;
}
