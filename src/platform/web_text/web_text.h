// Web-safe text shared by the game's sign-in and the stand-in: percent-encoding, HTML escaping,
// base64url, tokens, S256.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace web_text {

// The characters a URL carries as they are: letters, digits and "-._~".
bool isUnreserved(unsigned char c);
// Percent-encoding of a query or form value: every byte but the unreserved ones as %XX (upper-case hex).
std::string percentEncode(std::string_view text);
// Text made safe inside an HTML element or a quoted attribute: & < > " and ' as entities.
std::string htmlEscape(std::string_view text);
// base64url without padding.
std::string base64url(const unsigned char* data, std::size_t size);
// base64url without padding of `bytes` random bytes from the system's generator; none if it has none.
std::optional<std::string> randomBase64url(int bytes);
// base64url without padding of the SHA-256 of `text`: the S256 code challenge of a PKCE verifier.
std::string sha256Base64url(std::string_view text);
// base64url without padding of HMAC-SHA-256 of `text` under `key`.
std::string hmacSha256Base64url(std::string_view key, std::string_view text);
// The ticket that lets the browser open the sign-in page of one request: an HMAC, under the key the
// game and the stand-in share, of the request's state, code challenge and redirect address.
std::string pageTicket(std::string_view key, std::string_view state, std::string_view challenge,
                       std::string_view redirectUri);

}  // namespace web_text
