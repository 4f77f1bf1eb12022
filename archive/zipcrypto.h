#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

// The traditional PKWARE stream cipher, keyed by the empty password.
class ZipCrypto
{
public:
    ZipCrypto();
    void decrypt(std::uint8_t *data, std::size_t size);

private:
    void update(std::uint8_t plain);
    std::uint32_t m_keys[3];
};

} // namespace archive
