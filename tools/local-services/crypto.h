// Digests and random identifiers from OpenSSL: HMAC-SHA256 for token signatures, MD5 for storage
// versions (a content hash, as the real server computes it), and random v4 UUIDs.
#pragma once

#include <string>
#include <string_view>

namespace local_services {

/// Raw 32-byte MAC.
std::string HmacSha256(std::string_view key, std::string_view data);
/// 32 lowercase hex digits.
std::string Md5Hex(std::string_view data);
/// Cryptographically random bytes.
std::string RandomBytes(std::size_t count);
/// Lowercase 8-4-4-4-12 form, version 4, RFC 4122 variant.
std::string RandomUuid();
/// True for the 36-character hyphenated form in either case.
bool IsUuid(std::string_view text);
/// Equal length and bytes, in time independent of where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace local_services
