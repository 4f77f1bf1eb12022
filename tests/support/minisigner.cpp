#include "minisigner.h"

#include <sodium.h>

#include <array>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace minisigner {

namespace {

constexpr std::size_t kKeyNumberBytes = 8;
// sig_alg, kdf_alg, chk_alg, salt, opslimit, memlimit, then key number, secret key, checksum.
constexpr std::size_t kKeyNumberOffset = 2 + 2 + 2 + 32 + 8 + 8;
// The offset comes to 54, so a whole record is 54 + 8 + 64 + 32 = 158 bytes, and readKey accepts
// no other length.
constexpr std::size_t kSecretKeyFileBytes =
    kKeyNumberOffset + kKeyNumberBytes + crypto_sign_SECRETKEYBYTES + 32;

struct SecretKey
{
    std::array<unsigned char, kKeyNumberBytes> number {};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> key {};
};

std::string base64(const unsigned char *data, std::size_t size)
{
    // The encoded length counts the terminating zero that sodium_bin2base64 writes, so the string
    // is cut at that zero before it goes into the signature text.
    std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

// The first line of the key text is a comment and is skipped; the second holds the base64 record.
// out is written only after every check has passed.
bool readKey(const std::string &text, SecretKey &out)
{
    std::istringstream lines(text);
    std::string comment;
    std::string encoded;
    std::getline(lines, comment);
    std::getline(lines, encoded);
    std::vector<unsigned char> bytes(kSecretKeyFileBytes);
    std::size_t size = 0;
    // sodium_init gives 1 when the library is already initialised, so only a negative value is a
    // failure and repeated calls do no harm. Bytes 2 and 3 are kdf_alg, which is zero for a key
    // without a password.
    if (sodium_init() < 0
        || sodium_base642bin(bytes.data(), bytes.size(), encoded.data(), encoded.size(), nullptr,
                             &size, nullptr, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || size != kSecretKeyFileBytes || bytes[2] != 0 || bytes[3] != 0) // encrypted keys
        return false;
    std::copy_n(bytes.begin() + kKeyNumberOffset, kKeyNumberBytes, out.number.begin());
    std::copy_n(bytes.begin() + kKeyNumberOffset + kKeyNumberBytes, crypto_sign_SECRETKEYBYTES,
                out.key.begin());
    return true;
}

// feed(update) hands the data to update in pieces.
std::string
signData(const std::string &secretKey, const std::string &fileName, bool prehashed,
         const std::string &fields,
         const std::function<bool(const std::function<void(const unsigned char *, std::size_t)> &)>
             &feed)
{
    SecretKey key;
    if (!readKey(secretKey, key))
        return {};
    std::array<unsigned char, crypto_sign_BYTES> signature {};
    if (prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        if (!feed([&state](const unsigned char *data, std::size_t size) {
                crypto_generichash_update(&state, data, size);
            }))
            return {};
        std::array<unsigned char, crypto_generichash_BYTES_MAX> hash {};
        crypto_generichash_final(&state, hash.data(), hash.size());
        crypto_sign_detached(signature.data(), nullptr, hash.data(), hash.size(), key.key.data());
    } else {
        std::vector<unsigned char> whole;
        if (!feed([&whole](const unsigned char *data, std::size_t size) {
                whole.insert(whole.end(), data, data + size);
            }))
            return {};
        crypto_sign_detached(signature.data(), nullptr, whole.data(), whole.size(), key.key.data());
    }

    std::vector<unsigned char> line = {'E', static_cast<unsigned char>(prehashed ? 'D' : 'd')};
    line.insert(line.end(), key.number.begin(), key.number.end());
    line.insert(line.end(), signature.begin(), signature.end());
    const std::string trusted = "timestamp:" + std::to_string(std::time(nullptr)) + "\tfile:"
        + fileName + (prehashed ? "\thashed" : "") + (fields.empty() ? "" : "\t") + fields;
    std::vector<unsigned char> globalData(signature.begin(), signature.end());
    globalData.insert(globalData.end(), trusted.begin(), trusted.end());
    std::array<unsigned char, crypto_sign_BYTES> global {};
    crypto_sign_detached(global.data(), nullptr, globalData.data(), globalData.size(),
                         key.key.data());
    return "untrusted comment: signature from minisign secret key\n"
        + base64(line.data(), line.size()) + "\ntrusted comment: " + trusted + "\n"
        + base64(global.data(), global.size()) + "\n";
}

} // namespace

std::string sign(const std::string &secretKey, const std::string &fileName, const std::string &data,
                 bool prehashed, const std::string &fields)
{
    return signData(secretKey, fileName, prehashed, fields, [&data](const auto &update) {
        update(reinterpret_cast<const unsigned char *>(data.data()), data.size());
        return true;
    });
}

bool signFile(const std::string &secretKey, const std::string &path, bool prehashed,
              const std::string &fields)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    const std::string signature =
        signData(secretKey, name, prehashed, fields, [&in](const auto &update) {
            std::vector<char> buffer(1 << 20);
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))
                   || in.gcount() > 0)
                update(reinterpret_cast<const unsigned char *>(buffer.data()),
                       static_cast<std::size_t>(in.gcount()));
            return in.eof();
        });
    if (signature.empty())
        return false;
    std::ofstream out(path + ".minisig", std::ios::binary);
    out << signature;
    return static_cast<bool>(out.flush());
}

} // namespace minisigner
