// curl's own TLS is OpenSSL's, but two of the libraries it is linked with (librtmp and libldap)
// bring GnuTLS, which sets itself up the moment it is loaded: its priorities file, its
// random generator and its ciphers' tables, about 0.75 MB of pages no plain or OpenSSL request
// ever reads. Those two libraries set it up themselves when they use it, which the game never asks
// for.
#pragma once

#include <vector>

namespace net {

// Tells GnuTLS not to set itself up when it is loaded (GNUTLS_NO_IMPLICIT_INIT=1), unless the
// environment already says either way. Call once at start, before any thread.
void keepGnutlsIdle();
// The environment for a program the game starts, ending in a null: the process's own, without
// what keepGnutlsIdle added (a browser must set up its TLS as it always does).
std::vector<char*> childEnvironment();

}  // namespace net
