// OpenSSL's SHA-256 and HMAC-SHA-256, the reference the game's digests are held to (the web build's
// own, in test_platform; the desktop's on nettle, in test_net), and the texts and keys compared.
#pragma once

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <initializer_list>
#include <string>

#include "platform/web_text/web_text.h"

namespace testing_support {

inline std::string opensslSha256(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return web_text::base64url(digest, sizeof digest);
}

inline std::string opensslHmac(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &size);
  return web_text::base64url(digest, size);
}

// Lengths around the 55/56-byte padding edge and whole blocks; keys shorter, equal and longer than
// the 64-byte block.
inline constexpr std::initializer_list<std::size_t> kDigestTextLengths = {0,  1,  55,  56,  57,  63,
                                                                          64, 65, 119, 120, 128, 1000};
inline constexpr std::initializer_list<std::size_t> kDigestKeyLengths = {0, 20, 64, 65, 131};

inline std::string digestText(std::size_t length) {
  std::string text(length, '\0');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(i * 37 + 11);
  return text;
}

}  // namespace testing_support
