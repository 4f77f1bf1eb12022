#pragma once

#include <QColor>

// WCAG's relative luminance of a colour, and the contrast ratio of two luminances or colours
// (1 to 21).
double luminance(const QColor &colour);
double contrast(double luminanceA, double luminanceB);
double contrast(const QColor &a, const QColor &b);
