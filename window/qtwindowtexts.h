#pragma once

#include <QTranslator>

// Qt's own translation, narrowed to the texts of its widgets and dialogs (standard buttons,
// the folder dialog, a field's context menu). Qt's error strings of files, sockets and network
// replies stay English: they go into the log, which reads the same in every language.
class QtWindowTexts : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
};
