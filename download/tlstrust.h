#pragma once

// Settles where TLS takes its trust from, before anything touches OpenSSL or Qt's TLS: where the
// platform asks for it, OpenSSL reads no configuration file and Qt trusts the system store's
// roots as they are now, and looks for no others in folders of its own. Called once at start.
void keepTlsToSystemTrust();
