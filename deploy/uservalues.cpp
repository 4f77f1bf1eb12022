/*
 * Copies the machine's recorded values into the current user's registry through the platform layer
 * alone. The top key is handled first, then each version's key, with copyValue() deciding value by
 * value. The result tells only that a record existed, not that each write succeeded.
 */
#include "uservalues.h"

#include "hosts/pluginnames.h"
#include "platform/registry.h"

#include <string>
#include <vector>

namespace uservalues {

namespace {

using platform::RegistryRoot;

// An empty value is one the record does not hold: the user's own stays.
void copyValue(const std::u16string &key, const char16_t *name)
{
    const std::u16string text = platform::readRegistryString(RegistryRoot::LocalMachine, key, name);
    if (!text.empty())
        platform::writeRegistryString(key, name, text);
}

} // namespace

bool applyMachineRecord()
{
    const std::u16string key = pluginnames::kKey;
    if (!platform::registryKeyExists(RegistryRoot::LocalMachine, key))
        return false;
    copyValue(key, pluginnames::kLibraryDirValue);
    copyValue(key, pluginnames::kHostPathValue);
    std::vector<std::u16string> versionKeys;
    platform::listRegistrySubKeys(key, versionKeys);
    // Each listed sub-key is passed on as it is, so it must be usable as a key path under both
    // roots.
    for (const std::u16string &versionKey : versionKeys) {
        copyValue(versionKey, pluginnames::kInstallDirValue);
        copyValue(versionKey, pluginnames::kAutoCheckValue);
    }
    return true;
}

} // namespace uservalues
