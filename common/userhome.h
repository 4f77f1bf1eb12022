#pragma once

#include <QString>

// The user's home directory, with forward slashes: the profile the environment names where it
// names one that exists, otherwise what the system reports for the account.
QString userHomePath();
