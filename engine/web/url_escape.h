// URL escaping of any text for a query or form value: every byte but A-Z a-z 0-9 - . _ ~ is
// percent-encoded with capital hex digits, a space as %20 and '+' as %2B, so that the text
// reads back the same whatever it holds ('&', '#', '%', '?', '=', line breaks).
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string EscapeURL(std::string_view text);
/// Appends the escaped text to `out`.
void AppendEscapedURL(std::string& out, std::string_view text);

}  // namespace engine
