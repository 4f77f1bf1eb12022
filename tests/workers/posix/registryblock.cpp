#include "../registryblock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The hive's lock, held longer than a write waits for it.
RegistryBlock::RegistryBlock(const QString &registryDirectory)
{
    const QString lock = registryDirectory + QStringLiteral("/HKEY_CURRENT_USER.reg.lock");
    handle = open(qPrintable(lock), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle >= 0 && flock(handle, LOCK_EX) != 0) {
        close(handle);
        handle = -1;
    }
}

RegistryBlock::~RegistryBlock()
{
    if (handle >= 0)
        close(handle);
}
