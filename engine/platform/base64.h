// Base64 text forms of bytes: the standard padded alphabet, which HTTP Basic credentials use,
// and the URL-safe unpadded one of JWT segments. Decoding is strict: a character outside the
// alphabet, padding where none belongs or an impossible length gives none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Standard alphabet (A-Z a-z 0-9 + /), padded with '=' to a multiple of 4.
std::string Base64Encode(std::string_view bytes);

/// URL-safe alphabet (A-Z a-z 0-9 - _) without padding, as in JWT segments.
std::string Base64UrlEncode(std::string_view bytes);

/// Decodes the URL-safe unpadded form; none when `text` is not one.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace engine
