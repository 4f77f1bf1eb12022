#include "tests/support/owners.h"

#include <unistd.h>

namespace owners {

bool giveToAnotherUser(const std::string &path)
{
    const uid_t nobody = 65534;
    return geteuid() != nobody && lchown(path.c_str(), nobody, nobody) == 0;
}

} // namespace owners
