// The web build's own SHA-256 and HMAC-SHA-256 (a page has no libcrypto), compiled here beside
// OpenSSL's: the same digests for texts on every padding edge and keys on both sides of a block.
#include <gtest/gtest.h>

#include <string>

#include "platform/openssl_digests.h"
#include "platform/web_text/web_text.h"

namespace {

using testing_support::opensslHmac;
using testing_support::opensslSha256;

TEST(WebDigest, KnownAnswers) {
  // FIPS 180-2's "abc" and RFC 4231's second case, in base64url.
  EXPECT_EQ(web_text::sha256Base64url("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
  EXPECT_EQ(web_text::hmacSha256Base64url("Jefe", "what do ya want for nothing?"),
            "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM");
}

TEST(WebDigest, SameAsOpenSslOnEveryEdge) {
  for (std::size_t length : testing_support::kDigestTextLengths) {
    const std::string text = testing_support::digestText(length);
    EXPECT_EQ(web_text::sha256Base64url(text), opensslSha256(text)) << length;
    for (std::size_t keyLength : testing_support::kDigestKeyLengths) {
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
