#pragma once

#include <QString>

namespace platform {
class File;
}

enum class DownloadCheck {
    Authentic,
    Missing, // no file, or no signature beside it: the download did not end whole
    Refused, // the signature does not hold for this file of this name under the trusted key
};

// Whether the downloaded file at path is authentic: signed, in the signature file beside it, by
// the trusted key, for a file of this name. Anything else counts as no download at all. The file
// is checked through `held`, opened so that nobody can change it while it stays open: whoever
// uses the file uses that handle, never the path again.
DownloadCheck checkDownload(const QString &path, const QString &fileName, platform::File &held);
// The same for a file whose signature lies elsewhere: an installed file, say, against the
// signature of its download.
DownloadCheck checkAgainstSignature(const QString &path, const QString &signatureFile,
                                    const QString &fileName, platform::File &held);
// Whether the file at path verifies against this signature's text, for a file of this name.
bool verifiesAgainst(const QString &path, const QByteArray &signature, const QString &fileName);
