#include "pluginlayout.h"

#include "pluginnames.h"

namespace pluginlayout {

// The light and dark icon folders take the same four bitmaps, so ten targets come from six
// sources. kHostFileCount must change with the rows: a row too many does not compile, but one too
// few leaves null pointers at the end.
const HostFile hostFiles[kHostFileCount] = {
    {"\\MacroScripts\\Macro_bx_lister.mcr", "\\Macro_bx_lister.mcr"},
    {"\\scripts\\Startup\\bx_lister.ms", "\\bx_lister.ms"},
    {"\\UI_ln\\Icons\\bx_lister_16a.bmp", "\\icons\\bx_lister_16a.bmp"},
    {"\\UI_ln\\Icons\\bx_lister_16i.bmp", "\\icons\\bx_lister_16i.bmp"},
    {"\\UI_ln\\Icons\\bx_lister_24a.bmp", "\\icons\\bx_lister_24a.bmp"},
    {"\\UI_ln\\Icons\\bx_lister_24i.bmp", "\\icons\\bx_lister_24i.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_16a.bmp", "\\icons\\bx_lister_16a.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_16i.bmp", "\\icons\\bx_lister_16i.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_24a.bmp", "\\icons\\bx_lister_24a.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_24i.bmp", "\\icons\\bx_lister_24i.bmp"},
};

QString libraryLabel()
{
    return QStringLiteral("Library");
}

// Compares with the untranslated label, so it must be given the internal label and not a text
// already shown.
Phrase shownLabel(const QString &label)
{
    return label == libraryLabel() ? Phrase::translate("PluginLayout", "Library") : label;
}

QString archiveName()
{
    return QStringLiteral("home.zip");
}

QString moduleName(const QString &label)
{
    return QStringLiteral("Brixelle_%1x64.dlt").arg(label);
}

QString modulePathOnServer(const QString &label)
{
    return QStringLiteral("plugins/") + moduleName(label);
}

QString hostPathValue()
{
    return QString::fromUtf16(pluginnames::kHostPathValue);
}

QString libraryDirValue()
{
    return QString::fromUtf16(pluginnames::kLibraryDirValue);
}

QString libraryVersionValue()
{
    return QString::fromUtf16(pluginnames::kLibraryVersionValue);
}

QString moduleVersionValue()
{
    return QString::fromUtf16(pluginnames::kModuleVersionValue);
}

QString installDirValue()
{
    return QString::fromUtf16(pluginnames::kInstallDirValue);
}

QString autoCheckValue()
{
    return QString::fromUtf16(pluginnames::kAutoCheckValue);
}

QString pendingInstallDirValue()
{
    return QString::fromUtf16(pluginnames::kPendingInstallDirValue);
}

QString pendingLibraryDirValue()
{
    return QString::fromUtf16(pluginnames::kPendingLibraryDirValue);
}

QString librarySignatureValue()
{
    return QString::fromUtf16(pluginnames::kLibrarySignatureValue);
}

QString incomingSuffix()
{
    return QStringLiteral(".new");
}

} // namespace pluginlayout

QString pluginKey()
{
    return QString::fromUtf16(pluginnames::kKey);
}

// Sections 0 to -2 are all but the last, so a key A\B\C gives A\B.
QString makerKey()
{
    return pluginKey().section(QLatin1Char('\\'), 0, -2);
}

QString pluginVersionKey(const QString &label)
{
    return pluginKey() + QLatin1Char('\\') + label;
}
