#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A text that the window shows in the user's language while the log and the command line keep
// it in English. It holds the English source and its translation context rather than a finished
// string, and is put into words when it is shown: made where the work happens, on any thread,
// and read in either language afterwards.
//
//     Phrase::translate("InstallWorker", "the directory %1 could not be made").arg(path)
//
// lupdate finds the source text in that call as it finds QCoreApplication::translate's.
class Phrase
{
public:
    Phrase() = default;
    // A name, a path or the system's reason: the same words in every language.
    Phrase(const QString &verbatim); // NOLINT(google-explicit-constructor): a text is a phrase
    static Phrase translate(const char *context, const char *source);

    // Fills the lowest %N not yet filled, as QString::arg does; %LN shows a number grouped in
    // the language's way.
    Phrase arg(const Phrase &value) const;
    Phrase arg(qlonglong number) const;

    QString english() const;
    QString shown() const; // in the language the application has loaded
    bool isEmpty() const { return english().isEmpty(); }

private:
    QString render(bool translated) const;

    const char *context = nullptr; // with `source`; none: `text` is verbatim
    const char *source = nullptr;
    QString text;
    std::optional<qlonglong> number;
    QVector<Phrase> fillers;
};

// "text: reason", or the text alone where the system gave no reason.
Phrase withReason(const Phrase &text, const QString &reason);

QStringList inEnglish(const QList<Phrase> &phrases);

Q_DECLARE_METATYPE(Phrase)
