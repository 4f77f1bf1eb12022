#include "qtwindowtexts.h"

#include <cstring>

namespace {

// The contexts of Qt's translations that a widget shows.
const char *const kWindowContexts[] = {
    "CloseButton",
    "QAbstractSpinBox",
    "QAccessibleActionInterface",
    "QApplication",
    "QColorDialog",
    "QComboBox",
    "QDialog",
    "QDialogButtonBox",
    "QDirModel",
    "QErrorMessage",
    "QFileDialog",
    "QFileSystemModel",
    "QFontDatabase",
    "QFontDialog",
    "QGuiApplication",
    "QInputDialog",
    "QKeySequenceEdit",
    "QLineEdit",
    "QMessageBox",
    "QPlatformTheme",
    "QProgressDialog",
    "QScrollBar",
    "QShortcut",
    "QSpiAccessibleBridge",
    "QTabBar",
    "QUnicodeControlCharacterMenu",
    "QWhatsThisAction",
    "QWidget",
    "QWidgetTextControl",
};

} // namespace

QString QtWindowTexts::translate(const char *context, const char *sourceText,
                                 const char *disambiguation, int n) const
{
    for (const char *shown : kWindowContexts) {
        if (std::strcmp(context, shown) == 0)
            return QTranslator::translate(context, sourceText, disambiguation, n);
    }
    return QString();
}
