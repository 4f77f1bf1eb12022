/*
 * Decrypts in place with three keys that carry over between calls, so one object must see a
 * stream's bytes once each, in order, from the first.
 */
#include "zipcrypto.h"

#include <zlib.h>

namespace archive {

namespace {
// One raw table step, without the inversions zlib's crc32() applies before and after.
std::uint32_t crc32Byte(std::uint32_t crc, std::uint8_t byte)
{
    static const z_crc_t *table = get_crc_table();
    return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}
} // namespace

ZipCrypto::ZipCrypto()
    : m_keys {0x12345678u, 0x23456789u, 0x34567890u}
{
}

void ZipCrypto::update(std::uint8_t plain)
{
    m_keys[0] = crc32Byte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
    m_keys[2] = crc32Byte(m_keys[2], static_cast<std::uint8_t>(m_keys[1] >> 24));
}

void ZipCrypto::decrypt(std::uint8_t *data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t temp = (m_keys[2] | 2) & 0xFFFF;
        data[i] ^= static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
        // Must follow the XOR, since the keys advance on the plain byte.
        update(data[i]);
    }
}

} // namespace archive
