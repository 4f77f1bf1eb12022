#pragma once

#include "common/phrase.h"
#include "verify/releaseversion.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A download whose signed release version is older than the one recorded for its row: the
// setup keeps what is installed unless told otherwise.
struct OlderDownload
{
    QString label; // a version label, or the library's
    verify::ReleaseVersion installed;
    verify::ReleaseVersion offered;

    // "not replaced: 1.3 is installed and the download is 1.2, an older version"
    Phrase refusal() const;
};

// The version that a signature's trusted comment carries, read without the file it signs: only
// the comment's own signature under the trusted key is checked, so that the version is known
// before any byte of the file. Empty when that does not hold, or the version is no version.
std::optional<verify::ReleaseVersion> signedVersion(const QByteArray &signatureText);

// The same for the signature beside the download at `path`.
std::optional<verify::ReleaseVersion> signedVersionOf(const QString &path);

// Where a row's download lies in `downloads`: the library's archive, or a version's module.
QString downloadPathOf(const QString &label, const QString &downloads);

// The row's download, by the signature beside it at `path`, when it is older than what is
// recorded for the row; empty when the row is not recorded, the download is as new or newer
// (the same version is a repair), or its signature does not hold.
std::optional<OlderDownload> olderDownload(const QString &label, const QString &path);
// The same for a signature in hand, such as one fetched before its file.
std::optional<OlderDownload> olderDownload(const QString &label, const QByteArray &signatureText);
