#pragma once

#include "../registry.h"
#include "hive.h"

#include <functional>
#include <string>

namespace platform::posix {

// The two hive files of the registry stand-in, in the directory named by BRIXELLE_REGISTRY_DIR
// (default: the user's configuration directory). A missing file is an empty hive.
class HiveStore
{
public:
    static std::string directory();
    // The user whose hive is the current user's root (BRIXELLE_REGISTRY_USER, letters, digits,
    // '-', '_' and '.'); empty for the one default user.
    static std::string userName();
    // Makes the directory with its missing parents; whether it is a directory now.
    static bool makeDirectory(const std::string &path);

    // A hive that cannot be read loads as an empty one: problem() tells the two apart.
    static Hive load(RegistryRoot root);
    static std::u16string problem(RegistryRoot root);

    // Runs change on the current hive under an exclusive lock and, when it returns true, replaces
    // the file atomically. Returns false when the hive could not be locked or written.
    // Fails with the reason in `why`.
    static bool update(RegistryRoot root, const std::function<bool(Hive &)> &change,
                       std::u16string &why);

    static std::u16string rootName(RegistryRoot root);
};

} // namespace platform::posix
