#pragma once

// The plug-in's values recorded once for every user of the machine, and their copy into one
// user's own registry. Without Qt: the program that Windows runs at each user's logon is built
// from this alone.
namespace uservalues {

// Writes the recorded values (the library directory and the download address, and per 3ds Max
// version its plug-in directory and update check) under the current user's root, and nothing
// else. Whether there was a record to write.
bool applyMachineRecord();

} // namespace uservalues
