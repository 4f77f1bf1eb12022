#include "highcontrast.h"

#include "platform/guiplatform.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace {

constexpr double kStarkRatio = 20.0;

double relativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

bool HighContrast::paletteAsksForIt(const QPalette &palette)
{
    const double window = relativeLuminance(palette.color(QPalette::Active, QPalette::Window));
    const double text = relativeLuminance(palette.color(QPalette::Active, QPalette::WindowText));
    if (text > window)
        return true;
    return (window + 0.05) / (text + 0.05) >= kStarkRatio;
}

bool HighContrast::wanted()
{
    return platform::highContrastOn() || paletteAsksForIt(QGuiApplication::palette());
}
