#pragma once

class BrixelleSetupDlg;

// Takes the optional version argument left after the toolkit has removed its own options:
// marks the run as one for that version and rebuilds the current page.
void startSetup(BrixelleSetupDlg &window, int argc, char *argv[]);
