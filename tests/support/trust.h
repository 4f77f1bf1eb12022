#pragma once

#include <string>

// Makes this machine trust a certificate authority (PEM), as an administrator would: into the
// Windows store of trusted roots. Elsewhere the test command has already put it where OpenSSL
// looks for the system's roots, before the suites start, so there is nothing left to do.
bool trustAuthority(const std::string &pem);
