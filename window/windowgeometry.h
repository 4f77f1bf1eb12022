#pragma once

#include <QSize>

// The setup window's fixed geometry in logical pixels: the picture's size, and the band of the
// pages from kPageBandTop below the top to kPageBandBottomMargin above the bottom.
namespace windowgeometry {

constexpr int kWidth = 600;
constexpr int kHeight = 785;
constexpr int kPageBandTop = 330;
constexpr int kPageBandBottomMargin = 45;
// On a screen shorter than the window, the picture band above the pages gives up its lower part
// down to this header, which keeps the logo, the name and the caption's first line; the pages
// keep their full size.
constexpr int kShortestHeader = 140;
// Where the picture's caption ends: below it the header may blend into the pages' picture.
constexpr int kCaptionBottom = 170;

constexpr QSize fullSize()
{
    return QSize(kWidth, kHeight);
}
constexpr QSize smallestSize()
{
    return QSize(kWidth, kHeight - kPageBandTop + kShortestHeader);
}

// The window's height for a screen area of this height: the full height where it fits, else
// what there is, but never less than the smallest.
int fittedHeight(int availableHeight);

} // namespace windowgeometry
