#include "minisignsecretkey.h"

#include "archive/littleendian.h"

#include <sodium.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t kFileBytes = 2 + 2 + 2 + 32 + 8 + 8 + 104;
constexpr std::size_t kStoredOffset = kFileBytes - 104;

std::string base64(const unsigned char *data, std::size_t size)
{
    std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

} // namespace

MinisignSecretKey::~MinisignSecretKey()
{
    sodium_memzero(m_secretKey.data(), m_secretKey.size());
    sodium_memzero(m_stored.data(), m_stored.size());
}

MinisignSecretKey::Problem MinisignSecretKey::read(const std::string &text)
{
    if (sodium_init() < 0)
        return Problem::CryptoUnavailable;
    // The untrusted comment, then the key; minisign itself reads the second line only.
    std::istringstream lines(text);
    std::string comment;
    std::string encoded;
    if (!std::getline(lines, comment) || comment.rfind("untrusted comment:", 0) != 0
        || !std::getline(lines, encoded))
        return Problem::Malformed;
    while (!encoded.empty() && (encoded.back() == '\r' || encoded.back() == ' '))
        encoded.pop_back();
    std::vector<unsigned char> bytes(kFileBytes + 1);
    std::size_t size = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), encoded.data(), encoded.size(), nullptr,
                          &size, nullptr, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || size != kFileBytes || bytes[0] != 'E' || bytes[1] != 'd' || bytes[4] != 'B'
        || bytes[5] != '2')
        return Problem::Malformed;
    if (bytes[2] == 'S' && bytes[3] == 'c')
        m_protected = true;
    else if (bytes[2] == 0 && bytes[3] == 0)
        m_protected = false;
    else
        return Problem::UnknownProtection;
    std::copy_n(bytes.begin() + 6, m_salt.size(), m_salt.begin());
    m_opsLimit = archive::read64(bytes.data() + 38);
    m_memLimit = archive::read64(bytes.data() + 46);
    std::copy_n(bytes.begin() + kStoredOffset, m_stored.size(), m_stored.begin());
    sodium_memzero(bytes.data(), bytes.size());
    return Problem::None;
}

MinisignSecretKey::Problem MinisignSecretKey::unlock(const std::string &password)
{
    std::array<unsigned char, 104> plain = m_stored;
    if (m_protected) {
        std::array<unsigned char, 104> stream {};
        if (crypto_pwhash_scryptsalsa208sha256(stream.data(), stream.size(), password.data(),
                                               password.size(), m_salt.data(), m_opsLimit,
                                               static_cast<std::size_t>(m_memLimit))
            != 0)
            return Problem::CryptoUnavailable;
        for (std::size_t i = 0; i < plain.size(); ++i)
            plain[i] ^= stream[i];
        sodium_memzero(stream.data(), stream.size());
    }
    // minisign's checksum, BLAKE2b-256 over the algorithm, the key number and the secret key,
    // is what tells a wrong password; a key made without one may carry none, as minisign's own
    // do. Either way the secret key must be whole: its second half is the public key that its
    // first half makes.
    std::array<unsigned char, 32> checksum {};
    crypto_generichash_state state;
    const unsigned char algorithm[2] = {'E', 'd'};
    crypto_generichash_init(&state, nullptr, 0, checksum.size());
    crypto_generichash_update(&state, algorithm, sizeof algorithm);
    crypto_generichash_update(&state, plain.data(), 8 + 64);
    crypto_generichash_final(&state, checksum.data(), checksum.size());
    const bool checked =
        !m_protected || sodium_memcmp(checksum.data(), plain.data() + 72, checksum.size()) == 0;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey {};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> remade {};
    crypto_sign_seed_keypair(publicKey.data(), remade.data(), plain.data() + 8);
    const bool whole =
        checked && sodium_memcmp(remade.data(), plain.data() + 8, remade.size()) == 0;
    sodium_memzero(remade.data(), remade.size());
    if (whole) {
        std::copy_n(plain.begin(), m_keyNumber.size(), m_keyNumber.begin());
        std::copy_n(plain.begin() + 8, m_secretKey.size(), m_secretKey.begin());
    }
    sodium_memzero(plain.data(), plain.size());
    if (!whole)
        return m_protected ? Problem::WrongPassword : Problem::Malformed;
    return Problem::None;
}

std::string MinisignSecretKey::publicKeyLine() const
{
    std::array<unsigned char, 2 + 8 + crypto_sign_PUBLICKEYBYTES> line {'E', 'd'};
    std::copy(m_keyNumber.begin(), m_keyNumber.end(), line.begin() + 2);
    crypto_sign_ed25519_sk_to_pk(line.data() + 10, m_secretKey.data());
    return base64(line.data(), line.size());
}

std::array<unsigned char, 64> MinisignSecretKey::sign(const unsigned char *data,
                                                      std::size_t size) const
{
    static_assert(crypto_sign_BYTES == 64, "an Ed25519 signature");
    std::array<unsigned char, crypto_sign_BYTES> signature {};
    crypto_sign_detached(signature.data(), nullptr, data, size, m_secretKey.data());
    return signature;
}
