#include "blake2b512.h"

#include <openssl/evp.h>

namespace verify {

Blake2b512::Blake2b512()
    : m_context(EVP_MD_CTX_new())
{
}

Blake2b512::~Blake2b512()
{
    EVP_MD_CTX_free(m_context);
}

bool Blake2b512::restart()
{
    return m_context && EVP_DigestInit_ex(m_context, EVP_blake2b512(), nullptr) == 1;
}

bool Blake2b512::update(const unsigned char *data, std::size_t size)
{
    return m_context && EVP_DigestUpdate(m_context, data, size) == 1;
}

bool Blake2b512::finish(Digest &digest)
{
    unsigned int length = 0;
    return m_context && EVP_DigestFinal_ex(m_context, digest.data(), &length) == 1
        && length == digest.size();
}

} // namespace verify
