#pragma once

#include <string>

namespace archive {

// Strips drive prefixes, leading separators and parent-directory components from an entry
// name, so that a relative target built from it stays under the base directory. Either slash
// separates.
std::u16string cleanEntryName(std::u16string name);

inline bool isSeparator(char16_t unit)
{
    return unit == u'\\' || unit == u'/';
}

// A drive-letter path, or one that begins with a separator.
inline bool isAbsolutePath(const std::u16string &path)
{
    return (!path.empty() && isSeparator(path[0])) || (path.size() > 1 && path[1] == u':');
}

} // namespace archive
