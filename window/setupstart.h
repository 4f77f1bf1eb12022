#pragma once

class BrixelleSetupDlg;

// Takes the arguments left after the toolkit has removed its own options: a version label marks
// the run as one for that version and rebuilds the current page; "--open install" or "--open
// uninstall" (what the system's list of programs starts) opens that page instead of the start,
// once no 3ds Max runs. False when the user gave up waiting for 3ds Max to close: the run ends.
bool startSetup(BrixelleSetupDlg &window, int argc, char *argv[]);
// Whether the arguments are for the window rather than the command line.
bool opensWindow(int argc, char *argv[]);
