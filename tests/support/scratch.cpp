/*
 * Wraps std::filesystem and the platform layer for tests that hold their paths in UTF-8. A path
 * goes through pathOf on its way to the standard library and through u16 on its way to the
 * platform layer. Many errors land in an ignored error_code, so a failed lookup or listing shows
 * up as a missing or empty result, whereas makeScratchDirectory throws when it finds no free name.
 */
#include "scratch.h"

#include "platform/files.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace scratch {

namespace {
fs::path pathOf(const std::string &utf8)
{
    return fs::u8path(utf8);
}

long long unixSeconds(platform::FileTime time)
{
    // The division drops fractions of a second: 116444736050000000 leaves 50000000 after the
    // subtraction and gives 5.
    return static_cast<long long>((time - 116444736000000000ULL) / 10000000ULL);
}
} // namespace

std::string makeScratchDirectory()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("brixelle-archive-" + std::to_string(random()));
        // create_directory gives false when the directory is already there, so an existing one is
        // not adopted and another number is tried.
        if (fs::create_directory(candidate))
            return candidate.generic_u8string();
    }
    throw std::runtime_error("no scratch directory");
}

void removeTree(const std::string &path)
{
    std::error_code ignored;
    const fs::path root = pathOf(path);
    // symlink_status does not follow a link, so a root that is itself a link is not walked, and
    // remove_all then takes away only the link.
    if (fs::is_directory(fs::symlink_status(root, ignored))) {
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root, ignored)) {
            // A read-only file on Windows, or a directory without write permission on POSIX, would
            // stop remove_all, so the owner's rights are added first. Links are passed over
            // because permissions would change their targets.
            if (!entry.is_symlink(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(root, ignored);
}

void makeDirectories(const std::string &path)
{
    std::error_code ignored;
    fs::create_directories(pathOf(path), ignored);
}

std::string readFile(const std::string &path)
{
    std::ifstream file(pathOf(path), std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void writeFile(const std::string &path, const std::string &contents)
{
    std::ofstream(pathOf(path), std::ios::binary) << contents;
}

bool exists(const std::string &path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(pathOf(path), ignored));
}

std::vector<std::string> listDirectory(const std::string &path)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry &entry : fs::directory_iterator(pathOf(path), ignored))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> listTree(const std::string &path)
{
    std::vector<std::string> paths;
    std::error_code ignored;
    const fs::path root = pathOf(path);
    // The walk lists a link to a directory but does not go into it.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root, ignored))
        paths.push_back(entry.path().lexically_relative(root).generic_u8string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

FileInfo infoOf(const std::string &path)
{
    FileInfo info;
    const std::u16string wide = u16(path);
    const std::uint32_t attributes = platform::fileAttributes(wide);
    // A path without attributes keeps the defaults: exists is false and the numbers are 0.
    if (attributes == platform::kNoAttributes)
        return info;
    info.exists = true;
    info.isDirectory = attributes & platform::AttributeDirectory;
    info.readOnly = attributes & platform::AttributeReadOnly;
    std::error_code ignored;
    // file_size has no portable meaning for a directory, so its size is set to 0.
    info.size = info.isDirectory ? 0 : static_cast<long long>(fs::file_size(pathOf(path), ignored));
    platform::FileTime access = 0;
    platform::FileTime modification = 0;
    if (platform::fileTimes(wide, access, modification)) {
        info.accessed = unixSeconds(access);
        info.modified = unixSeconds(modification);
    }
    return info;
}

std::u16string u16(const std::string &utf8)
{
    return platform::fromUtf8(utf8);
}

} // namespace scratch
