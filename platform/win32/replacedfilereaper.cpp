#include "../replacedfilereaper.h"

#include <windows.h>

namespace platform {

// Windows frees a deleted file as DeleteFileW removes it, so nothing is ever handed over here.
struct ReplacedFileReaper::State
{
};

ReplacedFileReaper::ReplacedFileReaper() = default;

ReplacedFileReaper::~ReplacedFileReaper() = default;

void ReplacedFileReaper::take(std::intptr_t handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

} // namespace platform
