/*
 * Rewrites a message so that it fits on one log line. Printable ASCII is returned as it is; other
 * text is walked with SequenceAt, and each character is copied or escaped.
 */
#include "engine/log/log_text.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// Length of the valid UTF-8 sequence at `at` (1 to 4), or 0 when it is not one (overlong
// forms, surrogates and code points above U+10FFFF included); its code point in `code`.
size_t SequenceAt(std::string_view s, size_t at, uint32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = byte(0);
  size_t length;
  // The smallest code point that needs this length. The bytes E0 80 80 decode to 0, below 0x800,
  // and are refused as overlong.
  uint32_t minimum;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop reads further, so a sequence cut off by the end of the text is
  // invalid.
  if (at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Each byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool NeedsNoChange(std::string_view s) {
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string LogText(std::string_view message) {
  if (NeedsNoChange(message)) return std::string(message);
  std::string out;
  out.reserve(message.size() + 8);
  for (size_t at = 0; at < message.size();) {
    uint32_t code = 0;
    const size_t length = SequenceAt(message, at, code);
    if (length == 0) {
      AppendHexByte(out, static_cast<unsigned char>(message[at]));
      // Moves on by one byte only, so a valid character right after the bad byte is still found.
      ++at;
      continue;
    }
    if (code == '\n') {
      out += "\\n";
    } else if (code == '\r') {
      out += "\\r";
    } else if (code == '\t') {
      out += "\\t";
    } else if (code < 0x20 || code == 0x7F) {
      AppendHexByte(out, static_cast<unsigned char>(code));
    } else if (code >= 0x80 && code <= 0x9F) {
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    } else {
      out.append(message, at, length);
    }
    at += length;
  }
  return out;
}

}  // namespace engine
