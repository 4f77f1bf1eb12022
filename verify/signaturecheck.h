#pragma once

#include "releaseversion.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Checks a downloaded file against its detached minisign signature and the trusted public key.
namespace verify {

// A minisign signature file is a few hundred bytes; anything much larger is not one, and is
// refused before it is read.
constexpr long long kMaxSignatureBytes = 16384;

enum class Verdict {
    Authentic,
    MalformedKey, // the trusted key is not a minisign Ed25519 public key
    MalformedSignature, // not a minisign signature, or its trusted comment's version is no version
    UnknownAlgorithm, // neither "Ed" nor the prehashed "ED"
    OtherKey, // signed by a key other than the trusted one
    BadSignature, // the file's bytes do not match the signature
    BadTrustedComment, // the global signature over the trusted comment does not hold
    OtherFile, // the trusted comment names another file
    Unreadable, // the file could not be read
    TooLarge, // a legacy signature, which needs the whole file at once, over a file too large
    CryptoUnavailable, // a cryptography library could not start or failed
};

// Reads up to `capacity` bytes into `buffer`; returns the count, 0 at the end, or a negative
// number on a read error.
using ReadFunction = std::function<long long(unsigned char *buffer, std::size_t capacity)>;

// `publicKey` is the key's base64 line (or a whole .pub file); `signatureText` the whole
// .minisig file; the trusted comment must carry "file:<expectedFileName>" and may carry
// "version:<v>", in any order with other fields, separated by tabs or spaces.
Verdict checkSignature(const ReadFunction &readFile, const std::string &signatureText,
                       const std::string &publicKey, const std::string &expectedFileName);

// The same check fed with the file's bytes as they arrive, so that it ends when they do.
class StreamingCheck
{
public:
    StreamingCheck(const std::string &signatureText, const std::string &publicKey,
                   const std::string &expectedFileName);
    ~StreamingCheck();
    StreamingCheck(const StreamingCheck &) = delete;
    StreamingCheck &operator=(const StreamingCheck &) = delete;

    // What the signature and key alone already tell: Authentic while nothing is known wrong.
    Verdict early() const;
    // The version that the trusted comment carries (none when it carries no version field),
    // known before the file's bytes. Empty while the comment's own signature does not hold or
    // early() refuses: only a version the maker signed is ever told.
    std::optional<ReleaseVersion> version() const;
    void update(const unsigned char *data, std::size_t size);
    // Starts over, for a body sent again from its beginning.
    void restart();
    Verdict finish();

private:
    struct State;
    State *m_state;
};

} // namespace verify
