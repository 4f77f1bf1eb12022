#include "tests/support/links.h"

#include <sys/stat.h>
#include <unistd.h>

namespace links {

bool makeLink(const std::string &link, const std::string &target, bool)
{
    return symlink(target.c_str(), link.c_str()) == 0;
}

bool makeSecondName(const std::string &name, const std::string &existing)
{
    return link(existing.c_str(), name.c_str()) == 0;
}

bool isLink(const std::string &path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool removeLink(const std::string &path)
{
    return isLink(path) && unlink(path.c_str()) == 0;
}

} // namespace links
