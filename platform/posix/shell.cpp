#include "../shell.h"
#include "../textcodec.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace platform {

void shellOpen(const std::u16string &file)
{
    if (file.empty() || file.size() >= kShellPathUnits)
        return;
    const std::string path = toUtf8(file);
    // An intermediate child starts the program and exits at once, so the program is not our
    // child and no zombie is left behind while the setup runs on.
    const pid_t intermediate = fork();
    if (intermediate < 0)
        return;
    if (intermediate == 0) {
        setsid();
        char *const argv[] = {const_cast<char *>(path.c_str()), nullptr};
        pid_t program = 0;
        posix_spawn(&program, path.c_str(), nullptr, nullptr, argv, environ);
        _exit(0);
    }
    int status = 0;
    waitpid(intermediate, &status, 0);
}

} // namespace platform
