#include "verifiedfileplacer.h"

#include "downloaddirectory.h"
#include "partialdownload.h"

#include <QFile>

bool VerifiedFilePlacer::place(const QString &body, const QString &target,
                               const QByteArray &signature, PartialDownload *kept, QString &why)
{
    // The signature first: a file under its final name is always one with its signature beside
    // it, as the installation expects.
    QFile signatureFile(signaturePath(target));
    if (!signatureFile.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || signatureFile.write(signature) != signature.size() || !signatureFile.flush()) {
        why = signatureFile.errorString();
        signatureFile.remove();
        return false;
    }
    signatureFile.close();
    QFile::remove(target);
    QFile bodyFile(body);
    if (!bodyFile.rename(target)) {
        why = bodyFile.errorString();
        signatureFile.remove();
        return false;
    }
    if (kept)
        kept->discard();
    return true;
}
