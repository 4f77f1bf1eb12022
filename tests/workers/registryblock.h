#pragma once

#include <QString>

// Keeps every write to the current user's registry failing while it lives, as another process
// that holds the registry would. isBlocking() is false where the system offers no such hold.
class RegistryBlock
{
public:
    explicit RegistryBlock(const QString &registryDirectory);
    ~RegistryBlock();
    RegistryBlock(const RegistryBlock &) = delete;
    RegistryBlock &operator=(const RegistryBlock &) = delete;

    bool isBlocking() const { return handle >= 0; }

private:
    int handle = -1;
};
