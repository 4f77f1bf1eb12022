#pragma once

#include <QString>

// The Windows package manager's manifests for a release of the setup program, written by the same
// script as the build's (tools/winget/make_manifests.py), with this release's version and the
// program's hash, and checked against the schemas.
class ManifestRefresh
{
public:
    bool write(const QString &version, const QString &installer, const QString &installerUrl,
               const QString &outFolder);
    QString problem() const { return m_problem; }

private:
    QString m_problem;
};
