#include "screenfit.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

void fitWindowToScreen(int argc, char *argv[], const QSize &smallestWindow)
{
    QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    // A short-lived application reads the screens as the real one will see them; it gets a
    // copy of the arguments, since it takes its own options out of them.
    std::vector<std::string> copies(argv, argv + argc);
    std::vector<char *> arguments;
    for (std::string &argument : copies)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    int count = argc;
    double fit = 1.0;
    double ratio = 1.0; // device pixels per logical pixel, as the probe sees the screen
    {
        QGuiApplication probe(count, arguments.data());
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            fit = std::min({1.0, double(area.width()) / smallestWindow.width(),
                            double(area.height()) / smallestWindow.height()});
            ratio = screen->devicePixelRatio();
        }
    }
    // Rounded down, so that rounding never adds the pixel that does not fit, but never below
    // the factor that keeps one logical pixel a whole device pixel.
    const double lowest = std::ceil(1000.0 / ratio) / 1000.0;
    const double change = std::max(std::floor(fit * 1000.0) / 1000.0, lowest);
    if (change >= 1.0)
        return;
    const double current =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    qputenv("QT_SCALE_FACTOR", QByteArray::number((current > 0 ? current : 1.0) * change, 'f', 3));
}
