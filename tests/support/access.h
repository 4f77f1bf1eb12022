#pragma once

#include <string>

// Who may do what with a file or directory, read back from where the system keeps it: on Windows
// its owner and DACL in SDDL (Wine keeps what a program set in an extended attribute of the Unix
// file and gives it back), elsewhere its mode and whether its owner is this process's user.
namespace fileaccess {

std::string storedAccess(const std::u16string &path);
// What storedAccess() reads of a folder that every user reads and runs from and only
// administrators and the system write.
std::string machineDirectoryAccess();
// False under Wine, which keeps no DACL: it maps one onto the Unix file's mode and makes up a DACL
// from that mode when asked. There a test reads the descriptor the program hands to the system
// (in the form storedAccess() gives, through canonicalAccess()) and what Wine kept of it.
bool systemKeepsAccess();
std::string canonicalAccess(const std::u16string &sddl);
// Whether anyone but the owner, the administrators and the system may write there, as read back.
bool othersMayWrite(const std::u16string &path);

// Stages what another user could have done: a file or directory that every user may write (on
// Windows an Everyone entry added to its DACL), or one that belongs to another user (the path
// itself, never what a link in its place points at: nobody on POSIX, where the tests run as
// root; on Windows a user of another domain). False where this system cannot stage it.
bool letEveryoneWrite(const std::u16string &path);
bool giveToAnotherUser(const std::u16string &path);

} // namespace fileaccess
