#pragma once

// True when this program is a Windows program that Wine runs, where a test may meet a fault of
// Wine's own that Windows does not have.
bool runsUnderWine();
