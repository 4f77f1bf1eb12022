/*
 * Reduces an entry name to a relative one by cutting unwanted parts off its front until a whole
 * pass changes nothing. One cut can expose another: "C:/../x" becomes "/../x", then "../x", then
 * "x".
 */
#include "entryname.h"

namespace archive {

std::u16string cleanEntryName(std::u16string name)
{
    static const char16_t *const parents[] = {u"\\..\\", u"\\../", u"/../", u"/..\\"};
    for (bool changed = true; changed;) {
        changed = false;
        if (name.size() > 1 && name[1] == u':') {
            name.erase(0, 2);
            changed = true;
            continue;
        }
        if (!name.empty() && isSeparator(name[0])) {
            name.erase(0, 1);
            changed = true;
            continue;
        }
        for (const char16_t *parent : parents) {
            const std::size_t at = name.find(parent);
            if (at != std::u16string::npos) {
                // Everything before the parent component goes with it: "a/b/../c" becomes "c", not
                // "a/c".
                name.erase(0, at + 4);
                changed = true;
                break;
            }
        }
        if (changed)
            continue;
        if (name.size() >= 3 && name[0] == u'.' && name[1] == u'.' && isSeparator(name[2])) {
            name.erase(0, 3);
            changed = true;
        }
    }
    return name;
}

} // namespace archive
