#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A machine of the test's own: registry hives, home, temporary directory and 3ds Max
// installations, all inside one temporary directory that goes with the object.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

    QString root() const { return dir.path(); }
    QString path(const QString &relative) const { return dir.path() + QLatin1Char('/') + relative; }

    // Makes a 3ds Max installation directory with the folders the plug-in installs into and
    // records it under SOFTWARE\Autodesk\3dsMax (or 3dsMaxDesign)\<key>.
    QString addHost(const QString &label, const QString &key, bool design = false,
                    const QString &directoryName = QString());
    void recordHost(const QString &key, const QString &installDir, bool design = false);

    // Makes `path` the system's temporary directory, by the names of both systems.
    void useTemporaryDirectory(const QString &path);

    // The lines of the setup's log written since the sandbox was made, without their times.
    QStringList logLines() const;

    // The plug-in's download directory, where the setup saves and takes its downloads.
    QString downloads() const;

private:
    static void clearRegistry();

    struct SavedVariable
    {
        const char *name;
        bool wasSet;
        QByteArray value;
    };

    QTemporaryDir dir;
    QList<SavedVariable> saved; // restored when the sandbox goes
};

// Writes a file with its parent directories.
void writeFile(const QString &path, const QByteArray &contents);
QByteArray readFile(const QString &path);
