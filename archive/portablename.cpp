/*
 * Splits a path at its separators and tests each component on its own, so one bad component
 * anywhere fails the whole path. For "C:\nul.txt" the drive is skipped, the empty component before
 * the backslash passes, and "nul.txt" fails through its stem "nul".
 */
#include "portablename.h"

#include "entryname.h"

#include <algorithm>

namespace archive {

namespace {

char16_t upper(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// Only `text` is folded, so `ascii` must be given in upper case.
bool equalsIgnoringCase(const std::u16string &text, const char16_t *ascii)
{
    std::size_t i = 0;
    for (; ascii[i]; ++i) {
        if (i >= text.size() || upper(text[i]) != ascii[i])
            return false;
    }
    // Rejects a longer text: "CONX" matches all of "CON" but leaves i at 3 of 4.
    return i == text.size();
}

// The part before the first dot names the device, whatever follows ("nul.txt", "COM1.tar.gz").
bool isDeviceName(const std::u16string &component)
{
    std::u16string stem = component.substr(0, component.find(u'.'));
    // Spaces before the dot don't hide a device: "nul .txt" still gives "nul".
    while (!stem.empty() && stem.back() == u' ')
        stem.pop_back();
    for (const char16_t *device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
        if (equalsIgnoringCase(stem, device))
            return true;
    }
    // A port name has exactly one digit, so "COM10" passes as a plain name.
    if (stem.size() != 4)
        return false;
    const std::u16string prefix = stem.substr(0, 3);
    // Windows takes the superscript digits one to three as port numbers too.
    const char16_t number = stem[3];
    const bool portNumber = (number >= u'1' && number <= u'9') || number == u'\u00B9'
        || number == u'\u00B2' || number == u'\u00B3';
    return portNumber && (equalsIgnoringCase(prefix, u"COM") || equalsIgnoringCase(prefix, u"LPT"));
}

} // namespace

bool isPortableComponent(const std::u16string &component)
{
    // Empty components pass, which allows leading, doubled and trailing separators; back() below
    // also needs a non-empty string.
    if (component.empty() || component == u"." || component == u"..")
        return true;
    const bool invalidUnit = std::any_of(component.begin(), component.end(), [](char16_t unit) {
        return unit < 0x20 || unit == u':' || unit == u'<' || unit == u'>' || unit == u'"'
            || unit == u'|' || unit == u'?' || unit == u'*';
    });
    const char16_t last = component.back();
    return !invalidUnit && last != u'.' && last != u' ' && !isDeviceName(component);
}

bool isPortablePath(const std::u16string &path)
{
    // Past the drive, whose colon would otherwise fail its component.
    std::size_t start = path.size() > 1 && path[1] == u':' ? 2 : 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (!isPortableComponent(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace archive
