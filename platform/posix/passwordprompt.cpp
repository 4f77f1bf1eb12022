#include "../passwordprompt.h"

#include <termios.h>
#include <unistd.h>

namespace platform {

bool askPassword(const std::string &prompt, std::string &password)
{
    // Only where the input is the terminal itself: a run whose input was taken elsewhere is a
    // script's, which would wait forever for an answer typed nowhere.
    termios shown {};
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &shown) != 0)
        return false;
    termios hidden = shown;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    hidden.c_lflag |= ECHONL;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) != 0)
        return false;
    const bool asked = ::write(STDERR_FILENO, prompt.data(), prompt.size()) >= 0;
    password.clear();
    char unit = 0;
    ssize_t got = 0;
    while ((got = ::read(STDIN_FILENO, &unit, 1)) == 1 && unit != '\n')
        password.push_back(unit);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
    return asked && got == 1;
}

} // namespace platform
