// The stand-in's small cryptography: random tokens, the PKCE check, the ids of accounts.
#pragma once

#include <string>

namespace standin {

// `bytes` random bytes from the system's generator, in base64url without padding.
std::string randomToken(int bytes = 32);
// base64url (no padding) of the SHA-256 of `text`: the S256 code challenge of a verifier.
std::string s256(const std::string& text);
// A social-network id for a name: 15 decimal digits from its SHA-256, the same for the same name.
std::string accountId(const std::string& firstName, const std::string& lastName);
// Constant-time comparison of two texts, for secrets.
bool sameSecret(const std::string& a, const std::string& b);

}  // namespace standin
