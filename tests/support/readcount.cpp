/*
 * Reads pairs of name and number until it meets "syscr:"; a file that is missing or lacks the
 * field gives -1.
 */
#include "tests/support/readcount.h"

#include <fstream>
#include <string>

long long linuxReadCalls(const char *ioFile)
{
    std::ifstream io(ioFile);
    std::string field;
    long long value = 0;
    while (io >> field >> value) {
        if (field == "syscr:")
            return value;
    }
    return -1;
}
