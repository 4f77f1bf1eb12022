#pragma once

#include <QString>

// The product version a Windows program states in its version resource (VS_FIXEDFILEINFO), as
// "major.minor.patch.build": the version its Apps & features entry shows, which the package
// manager compares with its manifests. Empty when the file states none.
QString programProductVersion(const QString &path);
