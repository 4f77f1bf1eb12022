/*
 * Points http_proxy at the given host while the object lives, then puts the saved value back, or
 * unsets the variable if there was none.
 */
#include "tests/support/systemproxy.h"

#include <cstdlib>

SystemProxySetting::SystemProxySetting(const std::string &hostAndPort)
{
    if (const char *value = std::getenv("http_proxy")) {
        before = value;
        hadBefore = true;
    }
    setenv("http_proxy", ("http://" + hostAndPort).c_str(), 1);
}

SystemProxySetting::~SystemProxySetting()
{
    if (hadBefore)
        setenv("http_proxy", before.c_str(), 1);
    else
        unsetenv("http_proxy");
}
