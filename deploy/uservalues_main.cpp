// Started by Windows at each user's logon, as that user and without elevation (Active Setup runs
// the stub of an installation for all users): copies the plug-in's values recorded for the
// machine into the user's own registry, where 3ds Max reads them. It says nothing and asks
// nothing; a machine with no record is no fault.
#include "deploy/uservalues.h"

int main()
{
    uservalues::applyMachineRecord();
    return 0;
}
