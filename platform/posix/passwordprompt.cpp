#include "../passwordprompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

bool askPassword(const std::string &prompt, std::string &password)
{
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        return false;
    termios shown {};
    const bool canHide = ::tcgetattr(terminal, &shown) == 0;
    if (canHide) {
        termios hidden = shown;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        hidden.c_lflag |= ECHONL;
        ::tcsetattr(terminal, TCSAFLUSH, &hidden);
    }
    bool written = ::write(terminal, prompt.data(), prompt.size()) >= 0;
    password.clear();
    char unit = 0;
    ssize_t got = 0;
    while ((got = ::read(terminal, &unit, 1)) == 1 && unit != '\n')
        password.push_back(unit);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (canHide)
        ::tcsetattr(terminal, TCSAFLUSH, &shown);
    ::close(terminal);
    return written && got >= 0 && canHide;
}

} // namespace platform
