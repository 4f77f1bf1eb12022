#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Checks a downloaded file against its detached minisign signature and the trusted public key.
namespace verify {

enum class Verdict {
    Authentic,
    MalformedKey, // the trusted key is not a minisign Ed25519 public key
    MalformedSignature, // the signature file is not a minisign signature
    UnknownAlgorithm, // neither "Ed" nor the prehashed "ED"
    OtherKey, // signed by a key other than the trusted one
    BadSignature, // the file's bytes do not match the signature
    BadTrustedComment, // the global signature over the trusted comment does not hold
    OtherFile, // the trusted comment names another file
    Unreadable, // the file could not be read
};

// Reads up to `capacity` bytes into `buffer`; returns the count, 0 at the end, or a negative
// number on a read error.
using ReadFunction = std::function<long long(unsigned char *buffer, std::size_t capacity)>;

// `publicKey` is the key's base64 line (or a whole .pub file); `signatureText` the whole
// .minisig file; the trusted comment must carry "file:<expectedFileName>".
Verdict checkSignature(const ReadFunction &readFile, const std::string &signatureText,
                       const std::string &publicKey, const std::string &expectedFileName);

const char *describe(Verdict verdict);

} // namespace verify
