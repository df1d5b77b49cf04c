// PKCE on the shared web text: random base64url and the S256 digest.
#include "platform/social/pkce.h"

#include "platform/web_text/web_text.h"

namespace social {

std::string randomUrlText(int bytes) { return web_text::randomBase64url(bytes).value_or(std::string()); }

std::string codeChallenge(const std::string& verifier) { return web_text::sha256Base64url(verifier); }

}  // namespace social
