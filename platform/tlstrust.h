#pragma once

namespace platform {

// Whether the program hands the TLS stack the system's trusted roots itself, once at start, and
// keeps it from every file it would otherwise look for. On Windows OpenSSL and Qt would also
// read Unix folders (OpenSSL's own, /etc/ssl/certs and others), which Windows takes as folders
// of the same name on the current drive, where any user may make one. Elsewhere those folders
// are the system's own trust store, read the TLS stack's own way.
bool tlsTrustsOnlyRootsGivenAtStart();

} // namespace platform
