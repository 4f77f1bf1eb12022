#pragma once

#include <QMap>
#include <QString>

// What a maker's release folder holds, by the names the setup downloads: the library archive,
// one module per 3ds Max version (beside it or under plugins/), and optionally the setup program
// that the package manager's manifests describe. Anything else is refused: a file the setup never
// asks for is a misnamed one.
class ReleaseContents
{
public:
    // The setup program's name, in the release folder as in the upload folder.
    static const QString &installerName();

    bool read(const QString &folder);
    QString problem() const { return m_problem; }

    QString library; // the archive's path
    QMap<QString, QString> modules; // 3ds Max version label to the module's path
    QString installer; // brixelle-setup.exe's path, or empty
    QString folder;

private:
    bool take(const QString &relative, const QString &path);

    QString m_problem;
};
