#pragma once

// Before anything is written: when the setup runs as another account than the one signed in to
// Windows (see deploy/foreignaccount.h), asks whether to install for all users of the computer
// or to stop. False to stop; forAllUsers is set when the run is to be for all users. Asks
// nothing, and returns true, when the accounts are the same.
bool settleForeignAccount(bool &forAllUsers);
