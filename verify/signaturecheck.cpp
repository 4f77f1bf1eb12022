#include "signaturecheck.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <sstream>
#include <vector>

namespace verify {

namespace {

constexpr std::size_t kAlgorithmBytes = 2;
constexpr std::size_t kKeyIdBytes = 8;
constexpr std::size_t kPublicKeyBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES;
constexpr std::size_t kSignatureBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_BYTES;
constexpr std::size_t kMaxLineBytes = 8192;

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
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        out.push_back(trimmed(line));
    return out;
}

// The file name that a trusted comment names: minisign writes "file:<name>" between tabs.
bool namesFile(const std::string &comment, const std::string &fileName)
{
    std::size_t start = 0;
    while (start <= comment.size()) {
        const std::size_t end = comment.find('\t', start);
        const std::string field =
            comment.substr(start, end == std::string::npos ? end : end - start);
        if (field.compare(0, 5, "file:") == 0)
            return field.substr(5) == fileName;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

Verdict checkSignature(const ReadFunction &readFile, const std::string &signatureText,
                       const std::string &publicKey, const std::string &expectedFileName)
{
    if (sodium_init() < 0)
        return Verdict::Unreadable;

    // The key: its last non-comment line.
    std::string keyLine;
    for (const std::string &line : lines(publicKey)) {
        if (!line.empty() && line.compare(0, 18, "untrusted comment:") != 0)
            keyLine = line;
    }
    std::vector<unsigned char> key;
    if (!decodeBase64(keyLine, key, kPublicKeyBytes) || key[0] != 'E' || key[1] != 'd')
        return Verdict::MalformedKey;

    const std::vector<std::string> signature = lines(signatureText);
    const std::string trustedPrefix = "trusted comment: ";
    if (signatureText.size() > 4 * kMaxLineBytes || signature.size() < 4
        || signature[0].compare(0, 18, "untrusted comment:") != 0
        || signature[2].compare(0, trustedPrefix.size(), trustedPrefix) != 0)
        return Verdict::MalformedSignature;
    std::vector<unsigned char> sig;
    std::vector<unsigned char> global;
    if (!decodeBase64(signature[1], sig, kSignatureBytes)
        || !decodeBase64(signature[3], global, crypto_sign_BYTES))
        return Verdict::MalformedSignature;

    const bool prehashed = sig[0] == 'E' && sig[1] == 'D';
    if (!prehashed && !(sig[0] == 'E' && sig[1] == 'd'))
        return Verdict::UnknownAlgorithm;
    if (std::memcmp(sig.data() + kAlgorithmBytes, key.data() + kAlgorithmBytes, kKeyIdBytes) != 0)
        return Verdict::OtherKey;
    const unsigned char *publicKeyBytes = key.data() + kAlgorithmBytes + kKeyIdBytes;
    const unsigned char *signatureBytes = sig.data() + kAlgorithmBytes + kKeyIdBytes;

    std::vector<unsigned char> message;
    std::array<unsigned char, 65536> buffer;
    crypto_generichash_state hash;
    crypto_generichash_init(&hash, nullptr, 0, crypto_generichash_BYTES_MAX);
    for (;;) {
        const long long got = readFile(buffer.data(), buffer.size());
        if (got < 0)
            return Verdict::Unreadable;
        if (got == 0)
            break;
        if (prehashed)
            crypto_generichash_update(&hash, buffer.data(), static_cast<std::size_t>(got));
        else
            message.insert(message.end(), buffer.begin(), buffer.begin() + got);
    }
    if (prehashed) {
        message.assign(crypto_generichash_BYTES_MAX, 0);
        crypto_generichash_final(&hash, message.data(), message.size());
    }
    if (crypto_sign_verify_detached(signatureBytes, message.data(), message.size(), publicKeyBytes)
        != 0)
        return Verdict::BadSignature;

    const std::string comment = signature[2].substr(trustedPrefix.size());
    std::vector<unsigned char> signedComment(signatureBytes, signatureBytes + crypto_sign_BYTES);
    signedComment.insert(signedComment.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global.data(), signedComment.data(), signedComment.size(),
                                    publicKeyBytes)
        != 0)
        return Verdict::BadTrustedComment;
    if (!namesFile(comment, expectedFileName))
        return Verdict::OtherFile;
    return Verdict::Authentic;
}

const char *describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Authentic:
        return "authentic";
    case Verdict::MalformedKey:
        return "the trusted key is not a minisign public key";
    case Verdict::MalformedSignature:
        return "the signature file is malformed";
    case Verdict::UnknownAlgorithm:
        return "the signature algorithm is unknown";
    case Verdict::OtherKey:
        return "the file was signed by another key";
    case Verdict::BadSignature:
        return "the file does not match its signature";
    case Verdict::BadTrustedComment:
        return "the trusted comment does not match its signature";
    case Verdict::OtherFile:
        return "the signature belongs to another file";
    case Verdict::Unreadable:
        return "the file cannot be read";
    }
    return "unknown";
}

} // namespace verify
