#pragma once

#include <QString>

// A setup elevated with another account's password writes that account's profile and registry,
// where the signed-in artist's 3ds Max never looks. Only an installation for all users reaches
// them then.
namespace foreignaccount {

// Who the setup runs as and who is signed in, in words, when they differ; empty otherwise.
QString problem();
// The signed-in user alone, or empty.
QString sessionUser();

} // namespace foreignaccount
