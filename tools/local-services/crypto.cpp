/*
 * Wraps OpenSSL calls so that callers pass and receive plain byte strings, with UUIDs built from
 * random bytes and the hex encoder; nothing is kept between calls.
 */
#include "tools/local-services/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cctype>

#include "tools/local-services/codec.h"

namespace local_services {

std::string HmacSha256(std::string_view key, std::string_view data) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &length);
  return std::string(reinterpret_cast<const char*>(mac), length);
}

std::string Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  return HexLower(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  // Without entropy there is no safe fallback; RAND_bytes only fails on a broken system.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(count)) != 1) {
    OPENSSL_die("RAND_bytes failed", __FILE__, __LINE__);
  }
  return bytes;
}

std::string RandomUuid() {
  std::string bytes = RandomBytes(16);
  // The top half of byte 6 becomes 4 and the top two bits of byte 8 become 10, so 0xff turns into
  // 0x4f and 0xbf respectively.
  bytes[6] = char((bytes[6] & 0x0f) | 0x40);
  bytes[8] = char((bytes[8] & 0x3f) | 0x80);
  const std::string hex = HexLower(bytes);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

bool IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast is needed because isxdigit is undefined for negative values. Version and variant
    // digits are not checked.
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both sides; unequal
  // lengths return early.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace local_services
