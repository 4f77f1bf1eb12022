#include "screenfit.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

void fitWindowToScreen(int argc, char *argv[], const QSize &window)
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
    {
        QGuiApplication probe(count, arguments.data());
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            fit = std::min({1.0, double(area.width()) / window.width(),
                            double(area.height()) / window.height()});
        }
    }
    if (fit >= 1.0)
        return;
    const double current =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    // Rounded down, so that rounding never adds the pixel that does not fit.
    const double scale = std::floor((current > 0 ? current : 1.0) * fit * 1000.0) / 1000.0;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'f', 3));
}
