/*
 * Turns a content-relative file address into an absolute, percent-escaped file URL and hands other
 * addresses back as they came.
 */
#include "foundation/remote/data_url.h"

#include <cctype>
#include <string_view>

namespace Common {

namespace {

// Everything but unreserved characters and "/" is escaped, so the path survives as one URL.
std::string EscapePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string escaped;
  // Unsigned bytes keep both hex indexes within 0 to 15 for non-ASCII text; a space, 0x20, becomes
  // "%20".
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += hex[c >> 4];
      escaped += hex[c & 15];
    }
  }
  return escaped;
}

}  // namespace

std::string ResolveDataURL(const std::string& url, const std::filesystem::path& contentRoot) {
  constexpr std::string_view scheme = "file:";
  if (!url.starts_with(scheme)) return url;
  const std::string path = url.substr(scheme.size());
  if (path.empty() || path.front() == '/') return url;
  const std::filesystem::path absolute =
      (std::filesystem::absolute(contentRoot) / path).lexically_normal();
  return "file://" + EscapePath(absolute.generic_string());
}

}  // namespace Common
