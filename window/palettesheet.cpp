#include "palettesheet.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isColourOfText(const QString &property)
{
    return property == QLatin1String("color") || property.startsWith(QLatin1String("selection-"))
        || property == QLatin1String("background") || property == QLatin1String("background-color");
}

// The colour words of a frame's declaration, wherever they stand in it ("1px solid #3A3939").
QString framesInPalette(QString value, const QString &role)
{
    static const QRegularExpression colour(
        QStringLiteral("#[0-9A-Fa-f]{3,8}\\b|rgba?\\([^)]*\\)|\\b(?:black|white|silver|gray|grey|"
                       "darkgray|darkgrey|lightgray|lightgrey)\\b"));
    return value.replace(colour, QStringLiteral("palette(%1)").arg(role));
}

QString declarationsInPalette(const QString &selector, const QString &body)
{
    const bool focus = selector.contains(QLatin1String(":focus"));
    const bool disabled = selector.contains(QLatin1String(":disabled"));
    QStringList kept;
    for (const QString &declaration : body.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString property = declaration.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString value = declaration.section(QLatin1Char(':'), 1).trimmed();
        if (property.isEmpty())
            continue;
        if (isColourOfText(property)) {
            // A see-through background is not a colour of ours: the picture shows through it.
            if (value == QLatin1String("transparent"))
                kept.append(property + QStringLiteral(": transparent"));
            continue;
        }
        if (property.startsWith(QLatin1String("border")) && !disabled) {
            kept.append(property + QStringLiteral(": ")
                        + framesInPalette(value,
                                          focus ? QStringLiteral("highlight")
                                                : QStringLiteral("window-text")));
            continue;
        }
        if (property.startsWith(QLatin1String("border")))
            continue;
        kept.append(property + QStringLiteral(": ") + value);
    }
    return kept.join(QStringLiteral("; "));
}

} // namespace

QString PaletteSheet::from(const QString &sheet)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^{}]*)\\}"));
    QString plain = sheet;
    plain.remove(comment);
    QString result;
    auto rules = rule.globalMatch(plain);
    while (rules.hasNext()) {
        const auto match = rules.next();
        const QString selector = match.captured(1).trimmed();
        result += selector + QStringLiteral("\n{ ")
            + declarationsInPalette(selector, match.captured(2)) + QStringLiteral(" }\n");
    }
    // A ticked box says so in the palette's colours too.
    result +=
        QStringLiteral("QCheckBox::indicator:checked { background-color: palette(highlight); }\n");
    return result;
}
