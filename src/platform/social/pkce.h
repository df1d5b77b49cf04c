// PKCE for the loopback sign-in: a random verifier, its S256 challenge, a random state.
#pragma once

#include <string>

namespace social {

// base64url without padding of `bytes` random bytes from the system's generator (empty if none).
std::string randomUrlText(int bytes);
// The S256 challenge of a verifier: base64url of its SHA-256, without padding.
std::string codeChallenge(const std::string& verifier);

}  // namespace social
