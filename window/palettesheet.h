#pragma once

#include <QString>

// A style sheet's layout without its own colours, for a window in high contrast: text and
// backgrounds are left to the palette, frames take the palette's text colour, the keyboard's
// focus ring its highlight, and a ticked box is filled with the highlight.
class PaletteSheet
{
public:
    static QString from(const QString &sheet);
};
