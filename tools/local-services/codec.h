// Text encodings used on the wire: base64 (Basic credentials) and unpadded base64url (tokens,
// cursors). Decoders return nullopt on any character or length they do not accept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace local_services {

std::string Base64Encode(std::string_view bytes);
/// Standard alphabet; padding is required, as Go's StdEncoding requires it.
std::optional<std::string> Base64Decode(std::string_view text);
/// URL-safe alphabet without padding.
std::string Base64UrlEncode(std::string_view bytes);
/// URL-safe alphabet; trailing padding is tolerated.
std::optional<std::string> Base64UrlDecode(std::string_view text);
std::string HexLower(std::string_view bytes);

}  // namespace local_services
