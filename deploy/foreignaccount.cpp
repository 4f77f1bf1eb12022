/*
 * Turns the platform's finding about a foreign elevation into Qt strings and a sentence for the
 * user.
 */
#include "foreignaccount.h"

#include "platform/account.h"

Phrase ForeignAccount::problem() const
{
    // Each marker appears twice in the text, so the order of the arg() calls matters: account
    // first, then sessionUser.
    return Phrase::translate(
               "ForeignAccount",
               "This setup runs as %1, but %2 is signed in to Windows. What it records "
               "for one user would go to the profile of %1, where the 3ds Max of %2 "
               "does not look.")
        .arg(account)
        .arg(sessionUser);
}

std::optional<ForeignAccount> foreignAccount()
{
    const auto elevation = platform::foreignElevation();
    // No value means that setup and session belong to the same user.
    if (!elevation)
        return std::nullopt;
    return ForeignAccount {QString::fromStdU16String(elevation->account),
                           QString::fromStdU16String(elevation->sessionUser)};
}
