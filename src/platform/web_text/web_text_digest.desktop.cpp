// Random bytes from the system's generator (getentropy) and SHA-256 with its HMAC on nettle, which
// the HTTP client's libraries load anyway. OpenSSL's own digests would set up its provider tables
// the first time (about 0.4 MB of libcrypto's pages and 0.2 MB of heap, bench/README.md).
#include <nettle/hmac.h>
#include <nettle/sha2.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/web_text/web_text.h"

namespace web_text {

std::optional<std::string> randomBase64url(int bytes) {
  std::vector<unsigned char> buf(static_cast<std::size_t>(bytes));
  // getentropy gives at most 256 bytes a call.
  for (std::size_t at = 0; at < buf.size(); at += 256) {
    const std::size_t n = std::min<std::size_t>(256, buf.size() - at);
    if (getentropy(buf.data() + at, n) != 0) return std::nullopt;
  }
  return base64url(buf.data(), buf.size());
}

std::string sha256Base64url(std::string_view text) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  return base64url(digest, sizeof digest);
}

std::string hmacSha256Base64url(std::string_view key, std::string_view text) {
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
  hmac_sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  hmac_sha256_digest(&ctx, sizeof digest, digest);
  return base64url(digest, sizeof digest);
}

}  // namespace web_text
