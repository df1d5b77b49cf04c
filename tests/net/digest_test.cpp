// The desktop's random bytes, SHA-256 and HMAC-SHA-256 (getentropy and nettle, which the HTTP
// client's libraries load anyway), held to OpenSSL's on every padding edge and key size.
#include <gtest/gtest.h>

#include <string>

#include "platform/openssl_digests.h"
#include "platform/web_text/web_text.h"

namespace {

TEST(DesktopDigest, KnownAnswers) {
  // FIPS 180-2's "abc", RFC 4231's second case and RFC 7636's S256 example, in base64url.
  EXPECT_EQ(web_text::sha256Base64url("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
  EXPECT_EQ(web_text::hmacSha256Base64url("Jefe", "what do ya want for nothing?"),
            "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM");
  EXPECT_EQ(web_text::sha256Base64url("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(DesktopDigest, SameAsOpenSslOnEveryEdge) {
  for (std::size_t length : testing_support::kDigestTextLengths) {
    const std::string text = testing_support::digestText(length);
    EXPECT_EQ(web_text::sha256Base64url(text), testing_support::opensslSha256(text)) << length;
    for (std::size_t keyLength : testing_support::kDigestKeyLengths) {
      const std::string key(keyLength, static_cast<char>(0xaa));
      EXPECT_EQ(web_text::hmacSha256Base64url(key, text), testing_support::opensslHmac(key, text))
          << length << " " << keyLength;
    }
  }
}

TEST(DesktopDigest, RandomTextsDifferAndHaveTheirLength) {
  // More than one call of getentropy's 256 bytes.
  const auto a = web_text::randomBase64url(300), b = web_text::randomBase64url(300);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->size(), 400u);
  // Bytes 258 on (the second call's) differ too: each call fills its own part.
  EXPECT_NE(a->substr(344), b->substr(344));
}

}  // namespace
