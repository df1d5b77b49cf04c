// Random tokens, the S256 check and account ids (the web text is shared with the game's sign-in).
#include "standin/crypto.h"

#include <nettle/memops.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/web_text/web_text.h"

namespace standin {

// Throws instead of returning an empty token, so callers need no check; the default 32 bytes give
// 43 characters.
std::string randomToken(int bytes) {
  std::optional<std::string> token = web_text::randomBase64url(bytes);
  if (!token) throw std::runtime_error("no random bytes");
  return *token;
}

std::string s256(const std::string& text) { return web_text::sha256Base64url(text); }

std::string accountId(const std::string& firstName, const std::string& lastName) {
  std::string name = firstName + " " + lastName;
  // Lowercasing first makes names that differ only in ASCII case share an id; an empty last name
  // still leaves the joining space in the hashed text.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, name.size(), reinterpret_cast<const std::uint8_t*>(name.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  std::uint64_t n = 0;
  for (int i = 0; i < 8; ++i) n = (n << 8) | digest[i];
  // The remainder is at most 899999999999999, so the sum stays between 100000000000000 and
  // 999999999999999: 15 digits with no padding.
  std::string id = std::to_string(100000000000000ULL + n % 900000000000000ULL);
  return id;
}

bool sameSecret(const std::string& a, const std::string& b) {
  // Sizes are compared first because memeql_sec reads a.size() bytes from both.
  return a.size() == b.size() && memeql_sec(a.data(), b.data(), a.size()) != 0;
}

}  // namespace standin
