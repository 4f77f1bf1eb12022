#pragma once

#include <array>
#include <cstddef>
#include <string>

// A minisign secret key file (minisign -G), its secret part protected by a password (scrypt, the
// tool's default) or not (minisign -G -W).
class MinisignSecretKey
{
public:
    enum class Problem {
        None,
        Malformed, // not a minisign Ed25519 secret key
        UnknownProtection, // a key derivation other than scrypt
        WrongPassword, // the checksum does not hold once the password is applied
        CryptoUnavailable,
    };

    // Reads the key's text; the secret part stays as stored until unlock().
    Problem read(const std::string &text);
    // Whether unlock() needs the password.
    bool isProtected() const { return m_protected; }
    // Derives the key from the password (ignored for a key without one) and checks its checksum.
    Problem unlock(const std::string &password);

    // The matching public key's base64 line, as minisign -G writes it into the .pub file.
    std::string publicKeyLine() const;
    const std::array<unsigned char, 8> &keyNumber() const { return m_keyNumber; }
    // An Ed25519 signature of data by the unlocked key; the secret key itself never leaves.
    std::array<unsigned char, 64> sign(const unsigned char *data, std::size_t size) const;

    ~MinisignSecretKey();

private:
    bool m_protected = false;
    std::array<unsigned char, 32> m_salt {};
    unsigned long long m_opsLimit = 0;
    unsigned long long m_memLimit = 0;
    // The key number, the secret key and their checksum, as stored (encrypted when protected).
    std::array<unsigned char, 104> m_stored {};
    std::array<unsigned char, 8> m_keyNumber {};
    std::array<unsigned char, 64> m_secretKey {};
};
