// Web-safe text: percent-encoding, HTML escaping, base64url and the sign-in page's ticket (random bytes, SHA-256 and
// HMAC are each front end's own).
#include "platform/web_text/web_text.h"

#include <cctype>
#include <cstdint>

namespace web_text {

// Takes an unsigned char because std::isalnum is undefined for negative values other than EOF,
// which a signed char gives for bytes above 127.
bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned so that c >> 4 stays within 0..15 as an index: byte 0xC3 becomes "%C3".
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string htmlEscape(std::string_view text) {
  std::string out;
  // Output is not scanned again, so the & of an entity added here is not itself escaped.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string base64url(const unsigned char* data, std::size_t size) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // At most 4 bits wait here before a byte joins them; older ones are stale, and the mask with
    // 63 drops them.
    bits = (bits << 8) | data[i];
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += alphabet[(bits >> count) & 63];
    }
  }
  // Leftover bits are padded with zeros on the right: the single byte 0xFF gives '_', then 2 bits
  // shifted by 4 make 48, 'w'.
  if (count > 0) out += alphabet[(bits << (6 - count)) & 63];
  return out;
}

std::string pageTicket(std::string_view key, std::string_view state, std::string_view challenge,
                       std::string_view redirectUri) {
  std::string text = "sign-in page\n";
  // Line breaks mark the field boundaries: "ab" with "c" gives another text than "a" with "bc".
  text.append(state).append("\n").append(challenge).append("\n").append(redirectUri);
  return hmacSha256Base64url(key, text);
}

}  // namespace web_text
