#pragma once

#include <string>

// Sets the proxy that the system's settings name for this user ("HOST:PORT"; empty for none),
// where each system keeps it: on Windows the Internet settings' connection record, which WinHTTP
// (and so Qt) reads; elsewhere the http_proxy variable of this process. Whatever was there before
// is given back by the returned object's end.
class SystemProxySetting
{
public:
    explicit SystemProxySetting(const std::string &hostAndPort);
    ~SystemProxySetting();
    SystemProxySetting(const SystemProxySetting &) = delete;
    SystemProxySetting &operator=(const SystemProxySetting &) = delete;

private:
    std::string before;
    bool hadBefore = false;
};
