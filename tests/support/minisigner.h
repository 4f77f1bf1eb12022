#pragma once

#include <string>

// Signs as the minisign tool does, with libsodium, so that the suites make their signatures
// themselves on every system: Ed25519 over the BLAKE2b-512 hash of the data ("ED", minisign's
// default) or over the data itself ("Ed", its legacy form), and the global signature over the
// trusted comment "timestamp:<seconds>\tfile:<name>", with `fields` after a tab when given (such
// as "version:1.2").
namespace minisigner {

// secretKey is the text of an unencrypted minisign secret key file (made with minisign -G -W).
// Empty when the key cannot be read.
std::string sign(const std::string &secretKey, const std::string &fileName, const std::string &data,
                 bool prehashed = true, const std::string &fields = std::string());

// The same for a file on disk, read in pieces; the signature is written beside it as
// <path>.minisig. False when the key or the file cannot be read, or the signature written.
bool signFile(const std::string &secretKey, const std::string &path, bool prehashed = true,
              const std::string &fields = std::string());

} // namespace minisigner
