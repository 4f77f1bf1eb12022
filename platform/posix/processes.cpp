#include "../processes.h"
#include "../textcodec.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fstream>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
// A process that has ended but that no one has reaped yet (its parent gone, under an init that
// does not reap) still has its name: it is not running, as Windows would not list it.
bool hasEnded(const std::string &pid)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // "pid (name) state ...": the name may hold spaces and parentheses, the state follows the
    // last parenthesis.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z'
        || line[close + 2] == 'X';
}
} // namespace

bool isProcessRunning(const std::u16string &executableName)
{
    // The kernel keeps the first 15 bytes of a process's executable name; Wine sets it to the
    // Windows executable's name, so a Windows program run under Wine is seen too.
    const std::string wanted = toUtf8(executableName);
    DIR *proc = opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (const dirent *entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        std::ifstream comm(std::string("/proc/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == wanted && !hasEnded(entry->d_name)) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

void reuseFreedBuffersUpTo(unsigned long long bytes)
{
#ifdef __GLIBC__
    // Allocations below the threshold come from the heap, and the heap keeps up to the trim
    // threshold of free memory at its top.
    const int threshold = static_cast<int>(std::min<unsigned long long>(bytes, 1ULL << 30));
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold * 2);
#else
    (void)bytes;
#endif
}

void returnFreedBuffers()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

int usableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    // An affinity that cannot be read (more processors than a cpu_set_t holds): the machine's
    // count.
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

unsigned long long peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<unsigned long long>(usage.ru_maxrss) * 1024;
}

void resetOnClose(long long socketDescriptor)
{
    const linger reset {1, 0};
    setsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

} // namespace platform

namespace platform {

bool waitForProcessEnd(unsigned long processId, int timeoutMs)
{
    const std::string pid = std::to_string(processId);
    for (int waited = 0;; waited += 20) {
        if (hasEnded(pid))
            return true;
        if (waited >= timeoutMs)
            return false;
        usleep(20000);
    }
}

unsigned long currentProcessId()
{
    return static_cast<unsigned long>(getpid());
}

} // namespace platform
