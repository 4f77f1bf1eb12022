#pragma once

#include <array>
#include <cstddef>

struct evp_md_ctx_st;

namespace verify {

// BLAKE2b-512 over bytes fed in pieces: the hash that a prehashed minisign signature signs.
// OpenSSL's rather than libsodium's: on the machines we measure, Linux and Windows alike, it runs
// twice as fast, and this hash is what bounds a download and the check of a downloaded library.
class Blake2b512
{
public:
    using Digest = std::array<unsigned char, 64>;

    Blake2b512();
    ~Blake2b512();
    Blake2b512(const Blake2b512 &) = delete;
    Blake2b512 &operator=(const Blake2b512 &) = delete;

    // Starts over. Each returns false when the library failed; the digest is then worthless.
    bool restart();
    bool update(const unsigned char *data, std::size_t size);
    bool finish(Digest &digest);

private:
    evp_md_ctx_st *m_context;
};

} // namespace verify
