// Signs a file with the suites' own signer, for checking its signatures with the minisign tool.
// Usage: signfile SECRET_KEY_FILE FILE [legacy|hashed [TRUSTED_COMMENT_FIELDS]]
#include "tests/support/minisigner.h"

#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    std::ifstream keyFile(argv[1], std::ios::binary);
    std::stringstream key;
    key << keyFile.rdbuf();
    const bool legacy = argc > 3 && std::string(argv[3]) == "legacy";
    return minisigner::signFile(key.str(), argv[2], !legacy, argc > 4 ? argv[4] : "") ? 0 : 1;
}
