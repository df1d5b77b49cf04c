// The web build's own SHA-256 and HMAC-SHA-256 (a page has no libcrypto), compiled here beside
// OpenSSL's: the same digests for texts on every padding edge and keys on both sides of a block.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <string>

#include "platform/web_text/web_text.h"

namespace {

std::string opensslSha256(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return web_text::base64url(digest, sizeof digest);
}

std::string opensslHmac(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &size);
  return web_text::base64url(digest, size);
}

TEST(WebDigest, KnownAnswers) {
  // FIPS 180-2's "abc" and RFC 4231's second case, in base64url.
  EXPECT_EQ(web_text::sha256Base64url("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
  EXPECT_EQ(web_text::hmacSha256Base64url("Jefe", "what do ya want for nothing?"),
            "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM");
}

TEST(WebDigest, SameAsOpenSslOnEveryEdge) {
  // Lengths around the 55/56-byte padding edge and whole blocks; keys shorter, equal and longer
  // than the 64-byte block.
  for (std::size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(i * 37 + 11);
    EXPECT_EQ(web_text::sha256Base64url(text), opensslSha256(text)) << length;
    for (std::size_t keyLength : {0u, 20u, 64u, 65u, 131u}) {
      const std::string key(keyLength, static_cast<char>(0xaa));
      EXPECT_EQ(web_text::hmacSha256Base64url(key, text), opensslHmac(key, text)) << length << " " << keyLength;
    }
  }
}

TEST(WebDigest, RandomTextsDifferAndHaveTheirLength) {
  const auto a = web_text::randomBase64url(300), b = web_text::randomBase64url(300);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->size(), 400u);  // 300 bytes in base64url without padding
}

}  // namespace
