#pragma once

#include <string>

namespace archive {

// Whether Windows reads the path component as the plain file name it is: not a device name
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case, with any extension), no ':'
// (which names a stream of another file), no trailing dot or space (which Windows drops, so
// that two names become one), none of <>"|?* and no control character. "." and ".." pass: they
// are the directory's own names, never a file's.
bool isPortableComponent(const std::u16string &component);

// Every component of a path passes, either slash separating; a leading drive ("C:") is allowed.
bool isPortablePath(const std::u16string &path);

} // namespace archive
