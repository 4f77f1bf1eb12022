#include "../testsandbox.h"

#include "platform/textcodec.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsandbox {

std::u16string makeTemporaryDirectory()
{
    std::string pattern = "/tmp/brixelle-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return platform::fromUtf8(pattern);
}

void removeTree(const std::u16string &path)
{
    // FTW_DEPTH visits the contents before their directory, so it is empty when removed; FTW_PHYS
    // keeps the walk from following links out of the tree.
    nftw(
        platform::toUtf8(path).c_str(),
        [](const char *entry, const struct stat *, int, struct FTW *) {
            chmod(entry, 0700);
            return remove(entry);
        },
        16, FTW_DEPTH | FTW_PHYS);
}

void useFreshRegistry()
{
    static std::string directory;
    directory = platform::toUtf8(makeTemporaryDirectory());
    setenv("BRIXELLE_REGISTRY_DIR", directory.c_str(), 1);
}

std::u16string copyOfThisProgram(const std::u16string &directory, const std::string &name)
{
    char self[PATH_MAX] = {};
    // readlink adds no terminator; the byte held back in the zeroed array serves as one.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return {};
    const std::string path = platform::toUtf8(directory) + "/" + name;
    const std::string copy = "cp '" + std::string(self) + "' '" + path + "'";
    return std::system(copy.c_str()) == 0 ? platform::fromUtf8(path) : std::u16string();
}

bool fileExists(const std::u16string &path)
{
    return access(platform::toUtf8(path).c_str(), F_OK) == 0;
}

struct OneProcessor::Affinity
{
    cpu_set_t set;
};

OneProcessor::OneProcessor()
    : m_before(std::make_unique<Affinity>())
{
    cpu_set_t &before = m_before->set;
    if (sched_getaffinity(0, sizeof before, &before) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &before)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            m_held = sched_setaffinity(0, sizeof one, &one) == 0;
            return;
        }
    }
}

OneProcessor::~OneProcessor()
{
    if (m_held)
        sched_setaffinity(0, sizeof m_before->set, &m_before->set);
}

RunningProcess::RunningProcess(const std::string &name)
{
    m_path = platform::toUtf8(copyOfThisProgram(makeTemporaryDirectory(), name));
    if (m_path.empty())
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        execl(m_path.c_str(), m_path.c_str(), "--idle", static_cast<char *>(nullptr));
        _exit(127);
    }
    m_handle = pid;
    m_started = pid > 0;
    // The kernel names the process after exec; wait until it has.
    for (int i = 0; i < 200 && m_started; ++i) {
        // Until exec this link still names the test program itself. The wait lasts at most 200
        // times 10 ms, about two seconds.
        char link[PATH_MAX] = {};
        if (readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), link, sizeof link - 1) > 0
            && m_path == link)
            break;
        usleep(10000);
    }
}

void RunningProcess::stop()
{
    if (!m_started)
        return;
    kill(static_cast<pid_t>(m_handle), SIGKILL);
    // Reaps the child, which would otherwise stay in the process list as a zombie.
    waitpid(static_cast<pid_t>(m_handle), nullptr, 0);
    // Makes a second stop() do nothing, so the destructor cannot signal a process id that was
    // already given up.
    m_started = false;
}

RunningProcess::~RunningProcess()
{
    stop();
    if (!m_path.empty())
        removeTree(platform::fromUtf8(m_path.substr(0, m_path.rfind('/'))));
}

} // namespace testsandbox
