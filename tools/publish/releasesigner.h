#pragma once

#include "verify/blake2b512.h"

#include <QString>

class MinisignSecretKey;

// Signs a release's files as minisign -S does with its default, prehashed signature (Ed25519
// over the file's BLAKE2b-512), and the trusted comment the setup reads: when, which file and
// which version. Each signature is checked again, with the setup's own verifier, before it
// counts as written.
class ReleaseSigner
{
public:
    ReleaseSigner(const MinisignSecretKey &key, const QString &version);

    // Writes <path>.minisig for the file at path, under the name the setup downloads it by.
    // False with why() when the file cannot be read, the signature cannot be written, or it does
    // not verify.
    bool sign(const QString &path, const QString &downloadName);
    QString why() const { return m_why; }

private:
    bool digestOf(const QString &path, verify::Blake2b512::Digest &digest);
    QString signatureFor(const QString &path, const QString &downloadName);

    const MinisignSecretKey &m_key;
    QString m_version;
    QString m_why;
};
