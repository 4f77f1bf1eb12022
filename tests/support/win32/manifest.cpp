/*
 * Loads an executable as data, copies out its manifest resource and picks the level with a regular
 * expression; a step that fails leads to an empty result.
 */
#include "tests/support/manifest.h"

#include <windows.h>

#include <regex>

std::string requestedExecutionLevel(const std::u16string &executable)
{
    const std::wstring path(executable.begin(), executable.end());
    // Loaded as data, none of the file's code runs.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return {};
    std::string manifest;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        // The text is copied because the resource's memory goes away with FreeLibrary.
        if (HGLOBAL loaded = LoadResource(module, found))
            manifest.assign(static_cast<const char *>(LockResource(loaded)),
                            SizeofResource(module, found));
    }
    FreeLibrary(module);
    std::smatch level;
    static const std::regex kLevel(R"(requestedExecutionLevel[^>]*level\s*=\s*"([A-Za-z]+)\")");
    return std::regex_search(manifest, level, kLevel) ? level[1].str() : std::string();
}
