#include "signaturecheck.h"

#include "blake2b512.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <vector>

namespace verify {

namespace {

constexpr std::size_t kAlgorithmBytes = 2;
constexpr std::size_t kKeyIdBytes = 8;
// Algorithm, key id and key: 2 + 8 + 32 = 42 bytes. A signature has 64 bytes in the last place,
// which makes 74.
constexpr std::size_t kPublicKeyBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES;
constexpr std::size_t kSignatureBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_BYTES;
constexpr std::size_t kMaxLineBytes = 8192;

// Succeeds only if the whole text is base64 and gives exactly the expected number of bytes. Text
// left over, such as a space in the middle, fails as well, because end then stops short of the end
// of the text.
bool decodeBase64(const std::string &text, std::vector<unsigned char> &out, std::size_t expected)
{
    out.assign(expected, 0);
    std::size_t length = 0;
    const char *end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL)
            != 0
        || length != expected || end != text.data() + text.size())
        return false;
    return true;
}

std::string trimmed(std::string line)
{
    // Takes the carriage return that getline leaves on lines ending in CR LF.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream stream(text);
    std::string line;
    // A newline at the very end adds no empty line, so four lines count as four with or without
    // it.
    while (std::getline(stream, line))
        out.push_back(trimmed(line));
    return out;
}

// The trusted comment's fields: minisign writes "file:<name>" between tabs, and a maker who
// adds "version:<v>" by hand may separate it by spaces.
std::vector<std::string> commentFields(const std::string &comment)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < comment.size()) {
        const std::size_t end = std::min(comment.find_first_of("\t ", start), comment.size());
        if (end > start)
            fields.push_back(comment.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool namesFile(const std::string &comment, const std::string &fileName)
{
    for (const std::string &field : commentFields(comment)) {
        if (field.compare(0, 5, "file:") == 0)
            return field.substr(5) == fileName;
    }
    return false;
}

// Empty when the comment carries a version that is not one, or two of them.
std::optional<ReleaseVersion> versionIn(const std::string &comment)
{
    const std::string prefix = "version:";
    std::optional<ReleaseVersion> found = ReleaseVersion::none();
    bool seen = false;
    for (const std::string &field : commentFields(comment)) {
        if (field.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (seen)
            return std::nullopt;
        seen = true;
        found = ReleaseVersion::parse(field.substr(prefix.size()));
        if (!found)
            return std::nullopt;
    }
    return found;
}

} // namespace

// A legacy signature covers the file itself, which must then be held whole.
constexpr std::size_t kMaxLegacyBytes = 256u << 20;

struct StreamingCheck::State
{
    Verdict verdict = Verdict::Authentic;
    bool prehashed = false;
    std::vector<unsigned char> key;
    std::vector<unsigned char> signature;
    std::vector<unsigned char> global;
    std::string comment;
    std::optional<ReleaseVersion> version; // once the comment's own signature holds
    std::string expectedFileName;
    std::vector<unsigned char> message; // legacy signatures only
    Blake2b512 hash; // prehashed signatures only

    const unsigned char *publicKeyBytes() const
    {
        return key.data() + kAlgorithmBytes + kKeyIdBytes;
    }
    const unsigned char *signatureBytes() const
    {
        return signature.data() + kAlgorithmBytes + kKeyIdBytes;
    }
    Verdict parse(const std::string &signatureText, const std::string &publicKey);
    bool commentHolds() const;
};

Verdict StreamingCheck::State::parse(const std::string &signatureText, const std::string &publicKey)
{
    if (sodium_init() < 0)
        return Verdict::CryptoUnavailable;
    // The key: its last non-comment line.
    std::string keyLine;
    for (const std::string &line : lines(publicKey)) {
        if (!line.empty() && line.compare(0, 18, "untrusted comment:") != 0)
            keyLine = line;
    }
    if (!decodeBase64(keyLine, key, kPublicKeyBytes) || key[0] != 'E' || key[1] != 'd')
        return Verdict::MalformedKey;
    const std::vector<std::string> text = lines(signatureText);
    const std::string trustedPrefix = "trusted comment: ";
    if (signatureText.size() > 4 * kMaxLineBytes || text.size() < 4
        || text[0].compare(0, 18, "untrusted comment:") != 0
        || text[2].compare(0, trustedPrefix.size(), trustedPrefix) != 0)
        return Verdict::MalformedSignature;
    if (!decodeBase64(text[1], signature, kSignatureBytes)
        || !decodeBase64(text[3], global, crypto_sign_BYTES))
        return Verdict::MalformedSignature;
    prehashed = signature[0] == 'E' && signature[1] == 'D';
    if (!prehashed && !(signature[0] == 'E' && signature[1] == 'd'))
        return Verdict::UnknownAlgorithm;
    if (std::memcmp(signature.data() + kAlgorithmBytes, key.data() + kAlgorithmBytes, kKeyIdBytes)
        != 0)
        return Verdict::OtherKey;
    comment = text[2].substr(trustedPrefix.size());
    // The comment's own signature needs none of the file's bytes, so its version is known before
    // them. A comment that does not hold is reported by finish(), after the file's check, so
    // that a changed signature still reads as one.
    if (commentHolds()) {
        version = versionIn(comment);
        if (!version)
            return Verdict::MalformedSignature;
    }
    return Verdict::Authentic;
}

bool StreamingCheck::State::commentHolds() const
{
    std::vector<unsigned char> signedComment(signatureBytes(),
                                             signatureBytes() + crypto_sign_BYTES);
    signedComment.insert(signedComment.end(), comment.begin(), comment.end());
    return crypto_sign_verify_detached(global.data(), signedComment.data(), signedComment.size(),
                                       publicKeyBytes())
        == 0;
}

StreamingCheck::StreamingCheck(const std::string &signatureText, const std::string &publicKey,
                               const std::string &expectedFileName)
    : m_state(new State)
{
    m_state->expectedFileName = expectedFileName;
    // restart must come after parse, as it needs the verdict and prehashed to know whether to
    // start a hash.
    m_state->verdict = m_state->parse(signatureText, publicKey);
    restart();
}

StreamingCheck::~StreamingCheck()
{
    delete m_state;
}

Verdict StreamingCheck::early() const
{
    return m_state->verdict;
}

std::optional<ReleaseVersion> StreamingCheck::version() const
{
    if (m_state->verdict != Verdict::Authentic && m_state->verdict != Verdict::TooLarge)
        return std::nullopt;
    return m_state->version;
}

void StreamingCheck::restart()
{
    m_state->message.clear();
    if (m_state->verdict == Verdict::TooLarge)
        m_state->verdict = Verdict::Authentic;
    if (m_state->verdict == Verdict::Authentic && m_state->prehashed && !m_state->hash.restart())
        m_state->verdict = Verdict::CryptoUnavailable;
}

void StreamingCheck::update(const unsigned char *data, std::size_t size)
{
    State &s = *m_state;
    if (s.verdict != Verdict::Authentic)
        return;
    if (s.prehashed) {
        if (!s.hash.update(data, size))
            s.verdict = Verdict::CryptoUnavailable;
    } else if (s.message.size() + size > kMaxLegacyBytes) {
        s.verdict = Verdict::TooLarge;
        std::vector<unsigned char>().swap(s.message);
    } else {
        s.message.insert(s.message.end(), data, data + size);
    }
}

Verdict StreamingCheck::finish()
{
    State &s = *m_state;
    if (s.verdict != Verdict::Authentic)
        return s.verdict;
    if (s.prehashed) {
        Blake2b512::Digest digest;
        if (!s.hash.finish(digest))
            return Verdict::CryptoUnavailable;
        s.message.assign(digest.begin(), digest.end());
    }
    if (crypto_sign_verify_detached(s.signatureBytes(), s.message.data(), s.message.size(),
                                    s.publicKeyBytes())
        != 0)
        return Verdict::BadSignature;
    if (!s.commentHolds())
        return Verdict::BadTrustedComment;
    if (!namesFile(s.comment, s.expectedFileName))
        return Verdict::OtherFile;
    return Verdict::Authentic;
}

Verdict checkSignature(const ReadFunction &readFile, const std::string &signatureText,
                       const std::string &publicKey, const std::string &expectedFileName)
{
    StreamingCheck check(signatureText, publicKey, expectedFileName);
    // Texts that cannot lead to success are answered before anything is read.
    if (check.early() != Verdict::Authentic)
        return check.early();
    std::array<unsigned char, 65536> buffer;
    for (;;) {
        // A negative result is an error and 0 is the end; a read may return less than the buffer
        // holds. After TooLarge the loop still reads to the end, and finish then returns that
        // verdict.
        const long long got = readFile(buffer.data(), buffer.size());
        if (got < 0)
            return Verdict::Unreadable;
        if (got == 0)
            break;
        check.update(buffer.data(), static_cast<std::size_t>(got));
    }
    return check.finish();
}

} // namespace verify
