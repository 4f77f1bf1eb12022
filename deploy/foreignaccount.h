#pragma once

#include "common/phrase.h"

#include <QString>

#include <optional>

// A setup elevated with another account's password writes that account's profile and registry,
// where the signed-in artist's 3ds Max never looks. Only an installation for all users reaches
// them then.
struct ForeignAccount
{
    QString account; // who the setup runs as
    QString sessionUser; // who is signed in to Windows

    // Both named, in words, and what follows.
    Phrase problem() const;
};

// Set when the setup runs as another account than the signed-in user's.
std::optional<ForeignAccount> foreignAccount();
