/*
 * Decodes a PEM certificate and adds it to the local machine's Root store, returning false at the
 * first step that fails.
 */
#include "tests/support/trust.h"

#include <windows.h>

#include <wincrypt.h>

#include <vector>

bool trustAuthority(const std::string &pem)
{
    DWORD size = 0;
    // This first call only asks for the size; the second fills the buffer.
    if (!CryptStringToBinaryA(pem.c_str(), DWORD(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                              &size, nullptr, nullptr))
        return false;
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.c_str(), DWORD(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(),
                              &size, nullptr, nullptr))
        return false;
    HCERTSTORE roots =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!roots)
        return false;
    // Replacing an existing entry lets a repeated run succeed with the same certificate.
    const bool added = CertAddEncodedCertificateToStore(roots, X509_ASN_ENCODING, der.data(), size,
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(roots, 0);
    return added;
}
