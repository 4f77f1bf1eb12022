#pragma once

#include <QString>

// Whether the downloaded file at path is authentic: signed, in the signature file beside it, by
// the trusted key, for a file of this name. Anything else counts as no download at all.
bool isAuthenticDownload(const QString &path, const QString &fileName);
