#include "../registryblock.h"

// The Windows registry offers no hold that another process could keep on a user's keys.
RegistryBlock::RegistryBlock(const QString &) { }

RegistryBlock::~RegistryBlock() = default;
