#pragma once

class QPalette;

// Whether the window is to drop its own colours for the system's: Windows' high-contrast mode,
// or a palette that is dark or as stark as a high-contrast one (a desktop's choice on Linux).
class HighContrast
{
public:
    // Dark: its text lighter than its window. Stark: black and white, or nearly, which the
    // ordinary light palettes are not (Qt's own gives about 18:1; pure black on white 21:1).
    static bool paletteAsksForIt(const QPalette &palette);
    // The system's setting or the application's palette. Needs the application.
    static bool wanted();
};
